#pragma once
// Opens a real X11 window for the xdotool tests. A freshly started Xvfb may
// not accept clients at once (or, with several xvfb-run -a starting together,
// a display may briefly change hands), so opening is retried for a while.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "desktop/Window.h"

namespace test {

inline std::unique_ptr<desktop::Window> OpenX11Window(const desktop::WindowOptions& options, std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    auto window = desktop::Window::open(options, error);
    if (window || std::chrono::steady_clock::now() > deadline) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace test
