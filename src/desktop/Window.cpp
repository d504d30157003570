#include "desktop/Window.h"

#include <SDL.h>
#include "desktop/Gl.h"

#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace desktop {
#ifdef __EMSCRIPTEN__
namespace {
// WebGL names itself "WebKit WebGL"; the device behind it (a GPU, or a
// software renderer such as SwiftShader) only through this extension, where
// the browser offers it. An empty string otherwise; freed by the caller.
// clang-format off
EM_JS(char*, UnmaskedWebGlRenderer, (), {
  var gl = typeof GLctx !== "undefined" ? GLctx : null;
  var info = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
  var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});
// clang-format on
}  // namespace
#endif

namespace {

// The mouse's own contact key; finger keys mix the device and finger ids and
// are never this value in practice (SDL finger ids are small or pointer-like).
constexpr std::int64_t kMouseContact = INT64_MIN;

std::int64_t fingerKey(SDL_TouchID device, SDL_FingerID finger) {
  const auto mixed = static_cast<std::uint64_t>(device) * 1000003u + static_cast<std::uint64_t>(finger);
  return static_cast<std::int64_t>(mixed & 0x7fffffffffffffffu);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  // We turn the mouse into a touch ourselves; SDL's own translations in either
  // direction would count a click twice. Events SDL still synthesises (when
  // the hints are forced by the environment) are filtered in pump().
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_TOUCH_EVENTS, "0", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_TOUCH_MOUSE_EVENTS, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start its video: ") + SDL_GetError() +
            ". Set SDL_VIDEODRIVER=offscreen to render without a display.";
    return nullptr;
  }

#ifdef __EMSCRIPTEN__
  // WebGL2 is OpenGL ES 3.0; a request for 3.3 core is refused.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // An opaque canvas: the page's compositor copies it instead of blending it
  // over the page (the game never draws see-through pixels to the screen).
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::unique_ptr<Window> w(new Window());
  w->options_ = options;
#ifdef __EMSCRIPTEN__
  // The page's canvas fills the screen (its style says so); the window takes
  // that size in CSS pixels and SDL backs it at the device pixel ratio, and
  // follows it when the phone turns between portrait and landscape.
  double cssWidth = 0;
  double cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssWidth >= 1 && cssHeight >= 1) {
    w->options_.width = static_cast<int>(cssWidth);
    w->options_.height = static_cast<int>(cssHeight);
  }
#endif
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                w->options_.width, w->options_.height, flags);
  if (w->window_ == nullptr) {
    error = std::string("SDL could not open the window: ") + SDL_GetError();
    return nullptr;  // the destructor shuts the video subsystem down
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
#ifdef __EMSCRIPTEN__
    error = std::string("This browser has no WebGL2: ") + SDL_GetError();
#else
    error = std::string("SDL could not create an OpenGL 3.3 core context: ") + SDL_GetError();
#endif
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33) {
    error = "The OpenGL context is version " + std::to_string(epoxy_gl_version()) +
            "; the game needs 3.3 or later.";
    return nullptr;
  }
#endif
  const bool offscreen = w->videoDriver() == "offscreen";
  SDL_GL_SetSwapInterval(options.vsync && !offscreen ? 1 : 0);
  w->input_.size = w->drawableSize();
  return w;
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::vec2 Window::toPixels(float x, float y) const {
  const glm::vec2 points(windowSize());
  const glm::vec2 pixels(input_.size);
  const glm::vec2 scale = points.x > 0 && points.y > 0 ? pixels / points : glm::vec2(1.0f);
  return {x * scale.x, pixels.y - y * scale.y};
}

const FrameInput& Window::pump() {
  FrameInput& in = input_;
  in.pressed.clear();
  in.released.clear();
  in.resized = false;
  in.quitRequested = false;

  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        in.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.quitRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          const glm::ivec2 size = drawableSize();
          in.resized = in.resized || size != in.size;
          in.size = size;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys and buttons let go while we cannot see them would stay held.
          for (std::size_t k = 1; k < KeyCount; ++k) {
            const auto key = static_cast<Key>(k);
            if (in.held.has(key)) in.released.set(key);
          }
          in.held.clear();
          touches_.cancelAll();
        }
        break;
      case SDL_KEYDOWN: {
        const Key key = keyFromSdl(e.key.keysym.sym);
        if (key == Key::Unknown || e.key.repeat != 0) break;
        in.pressed.set(key);
        in.held.set(key);
        if (key == Key::Escape && options_.escapeQuits) in.quitRequested = true;
        if (key == Key::F11 && options_.f11TogglesFullscreen) toggleFullscreen();
        break;
      }
      case SDL_KEYUP: {
        const Key key = keyFromSdl(e.key.keysym.sym);
        if (key == Key::Unknown) break;
        in.released.set(key);
        in.held.set(key, false);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        in.mousePosition = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        touches_.down(kMouseContact, in.mousePosition, true);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in.mousePosition = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        touches_.move(kMouseContact, in.mousePosition);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        in.mousePosition = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        touches_.up(kMouseContact, in.mousePosition);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already counted
        const glm::vec2 size(in.size);
        const glm::vec2 p(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
        const std::int64_t key = fingerKey(e.tfinger.touchId, e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) touches_.down(key, p, false);
        if (e.type == SDL_FINGERMOTION) touches_.move(key, p);
        if (e.type == SDL_FINGERUP) touches_.up(key, p);
        break;
      }
      default:
        break;
    }
  }
  touches_.endFrame(in.touches);
  return in;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

std::string Window::glRenderer() const {
#ifdef __EMSCRIPTEN__
  char* unmasked = UnmaskedWebGlRenderer();
  std::string device = unmasked != nullptr ? unmasked : "";
  std::free(unmasked);
  if (!device.empty()) return device;
#endif
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s != nullptr ? s : "";
}

}  // namespace desktop
