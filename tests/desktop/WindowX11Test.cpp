#include "desktop/InputBridge.h"
#include "desktop/Window.h"
#include "engine/Input.h"
#include "X11Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

using desktop::Key;
using desktop::TouchPhase;
using engine::InputState;

// Real X11 windows driven by xdotool: events into the window's frame input,
// and through the bridge into the engine's input state. CTest runs each case
// under a private Xvfb of its own, one at a time (tests/desktop/CMakeLists.txt;
// tests/desktop/run_xvfb.sh does the same by hand); skipped when there is no
// display.
TEST(WindowX11, XdotoolKeyAndClickArriveInTheFrameInput) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  desktop::WindowOptions options;
  options.title = "darts-xdotool-" + std::to_string(getpid());
  options.width = 640;
  options.height = 480;
  std::string error;
  auto window = test::OpenX11Window(options, error);
  ASSERT_TRUE(window) << error;
  for (int i = 0; i < 10; ++i) {  // let the window map
    window->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  const std::string command = "xdotool search --sync --name '" + options.title +
                              "' windowfocus --sync mousemove --window %1 --sync 200 100 "
                              "click 1 key a";
  auto driver = std::async(std::launch::async, [command] { return std::system(command.c_str()); });

  bool pressedA = false, releasedA = false, began = false, ended = false;
  glm::vec2 where{-1};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && !(pressedA && releasedA && began && ended)) {
    const auto& in = window->pump();
    pressedA = pressedA || in.pressed.has(Key::A);
    releasedA = releasedA || in.released.has(Key::A);
    for (const auto& t : in.touches) {
      if (t.phase == TouchPhase::Began) {
        began = true;
        where = t.position;
      }
      ended = ended || t.phase == TouchPhase::Ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(driver.get(), 0) << "xdotool failed: " << command;
  EXPECT_TRUE(pressedA);
  EXPECT_TRUE(releasedA);
  EXPECT_TRUE(began);
  EXPECT_TRUE(ended);
  // 100 points from the top of a 480-point window is 380 from the bottom.
  EXPECT_NEAR(where.x, 200.0f * float(window->drawableSize().x) / 640.0f, 1.0f);
  EXPECT_NEAR(where.y, 380.0f * float(window->drawableSize().y) / 480.0f, 1.0f);
}

// Real X11 events from xdotool, through the window and the bridge into the
// engine's input state.
TEST(WindowX11, XdotoolKeyAndClickReachTheEngineInputState) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  desktop::WindowOptions options;
  options.title = "darts-engine-input-" + std::to_string(getpid());
  options.width = 640;
  options.height = 480;
  std::string error;
  auto window = test::OpenX11Window(options, error);
  ASSERT_TRUE(window) << error;
  InputState input;
  for (int i = 0; i < 10; ++i) {  // let the window map
    desktop::feedInput(window->pump(), input);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  const std::string command = "xdotool search --sync --name '" + options.title +
                              "' windowfocus --sync mousemove --window %1 --sync 320 120 "
                              "click 1 key k";
  auto driver = std::async(std::launch::async, [command] { return std::system(command.c_str()); });

  bool pressedK = false, releasedK = false, began = false, ended = false;
  glm::vec2 where{-1};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && !(pressedK && releasedK && began && ended)) {
    desktop::feedInput(window->pump(), input);
    pressedK = pressedK || input.GetKeyDown(engine::Key::K);
    releasedK = releasedK || input.GetKeyUp(engine::Key::K);
    for (std::size_t i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& t = input.GetTouch(i);
      if (t.fingerId != InputState::kMouseFinger) continue;
      if (t.phase == engine::TouchPhase::Began) {
        began = true;
        where = t.position;
      }
      ended = ended || t.phase == engine::TouchPhase::Ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(driver.get(), 0) << "xdotool failed: " << command;
  EXPECT_TRUE(pressedK);
  EXPECT_TRUE(releasedK);
  EXPECT_TRUE(began);
  EXPECT_TRUE(ended);
  // 120 points from the top of a 480-point window is 360 from the bottom.
  EXPECT_NEAR(where.x, 320.0f * float(window->drawableSize().x) / 640.0f, 1.0f);
  EXPECT_NEAR(where.y, 360.0f * float(window->drawableSize().y) / 480.0f, 1.0f);
}
