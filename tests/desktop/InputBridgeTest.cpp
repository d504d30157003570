#include "desktop/InputBridge.h"

#include "desktop/Window.h"
#include "X11Window.h"
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

using desktop::FrameInput;
using desktop::Key;
using desktop::TouchPhase;
using engine::InputState;

TEST(InputBridge, KeysArrivePressedHeldAndReleased) {
  InputState input;
  FrameInput f;
  f.pressed.set(Key::K);
  f.held.set(Key::K);
  f.pressed.set(Key::J);  // tapped within one frame
  f.released.set(Key::J);
  f.pressed.set(Key::F5);  // not a key the engine lists
  f.held.set(Key::F5);
  desktop::feedInput(f, input);
  EXPECT_TRUE(input.GetKeyDown(engine::Key::K));
  EXPECT_TRUE(input.GetKey(engine::Key::K));
  EXPECT_TRUE(input.GetKeyDown(engine::Key::J));
  EXPECT_TRUE(input.GetKeyUp(engine::Key::J));
  EXPECT_FALSE(input.GetKey(engine::Key::J));

  FrameInput next;  // K still held, nothing new
  next.held.set(Key::K);
  desktop::feedInput(next, input);
  EXPECT_FALSE(input.GetKeyDown(engine::Key::K));
  EXPECT_TRUE(input.GetKey(engine::Key::K));

  FrameInput up;
  up.released.set(Key::K);
  desktop::feedInput(up, input);
  EXPECT_TRUE(input.GetKeyUp(engine::Key::K));
  EXPECT_FALSE(input.GetKey(engine::Key::K));

  EXPECT_EQ(desktop::engineKey(Key::L), engine::Key::L);
  EXPECT_EQ(desktop::engineKey(Key::Num7), engine::Key::Num7);
  EXPECT_EQ(desktop::engineKey(Key::F11), engine::Key::F11);
  EXPECT_EQ(desktop::engineKey(Key::F5), engine::Key::None);
}

TEST(InputBridge, TouchesKeepTheirPhasesAndTheMouseIsTheMouseFinger) {
  InputState input;
  FrameInput f;
  f.touches = {{0, TouchPhase::Began, {10, 20}, {0, 0}, false}, {1, TouchPhase::Began, {300, 200}, {0, 0}, true}};
  desktop::feedInput(f, input);
  ASSERT_EQ(input.touchCount(), 2u);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).fingerId, InputState::kMouseFinger);
  EXPECT_EQ(input.mousePosition(), glm::vec2(300, 200));

  f.touches = {{0, TouchPhase::Moved, {15, 20}, {5, 0}, false}, {1, TouchPhase::Stationary, {300, 200}, {0, 0}, true}};
  desktop::feedInput(f, input);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(5, 0));
  EXPECT_EQ(input.GetTouch(1).phase, engine::TouchPhase::Stationary);

  f.touches = {{0, TouchPhase::Ended, {15, 20}, {0, 0}, false}, {1, TouchPhase::Ended, {310, 200}, {10, 0}, true}};
  desktop::feedInput(f, input);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, engine::TouchPhase::Ended);

  FrameInput hover;  // no button: no touch, but the mouse position moves on
  hover.mousePosition = {50, 60};
  desktop::feedInput(hover, input);
  EXPECT_EQ(input.touchCount(), 0u);
  EXPECT_EQ(input.mousePosition(), glm::vec2(50, 60));
}

// Real X11 events from xdotool, through the window and the bridge into the
// engine's input state. Runs under Xvfb through the desktop_xvfb_input CTest
// entry; skipped when there is no display.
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
