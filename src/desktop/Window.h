#pragma once

#include "desktop/BackBufferAge.h"
#include "desktop/FrameInput.h"
#include "desktop/TouchTracker.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace desktop {

struct WindowOptions {
  std::string title = "Darts";
  int width = 1280;                  // screen points
  int height = 720;                  // screen points
  bool resizable = true;
  bool fullscreen = false;           // desktop-sized borderless fullscreen
  bool hidden = false;               // create without showing (tests)
  bool vsync = true;                 // swap waits for the display; off under the offscreen driver
  bool escapeQuits = true;           // Escape sets FrameInput::quitRequested
  bool f11TogglesFullscreen = true;  // F11 toggles fullscreen inside pump()
  int msaaSamples = 0;               // multisample anti-aliasing; 0 = off
};

// An SDL2 window with an OpenGL 3.3 core context (through libepoxy), and its
// event pump. With SDL_VIDEODRIVER=offscreen it runs on EGL with no display.
// One window per process; the GL context is current on the creating thread.
class Window {
public:
  // Opens the window and its context; nullptr and a message in error on failure.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads every pending event into this frame's input (valid until the next pump).
  const FrameInput& pump();
  const FrameInput& input() const { return input_; }

  void swap();                          // presents the back buffer
  int backBufferAge() { return age_.query(); }  // see BackBufferAge; after swap()
  glm::ivec2 drawableSize() const;      // pixels (differs from points on high-DPI screens)
  glm::ivec2 windowSize() const;        // screen points
  void setFullscreen(bool on);
  bool fullscreen() const;
  void toggleFullscreen() { setFullscreen(!fullscreen()); }
  void setTitle(const std::string& title);

  std::string videoDriver() const;      // "x11", "wayland", "offscreen", ...
  std::string glRenderer() const;       // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  SDL_Window* sdlWindow() const { return window_; }

private:
  Window() = default;
  glm::vec2 toPixels(float x, float y) const;  // window points, y down -> pixels, y up

  SDL_Window* window_ = nullptr;
  BackBufferAge age_;
  void* context_ = nullptr;  // SDL_GLContext
  WindowOptions options_;
  FrameInput input_;
  TouchTracker touches_;
};

}  // namespace desktop
