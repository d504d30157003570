/*
 * Feeds hand-made frames of window input through feedInput into the engine's InputState and checks
 * what game code would read. Each test keeps one InputState over several feeds, because pressed,
 * held and released only make sense from one frame to the next. Keys are translated between two
 * enums, and touches keep their phases while the mouse gets a finger id of its own.
 */
#include "desktop/InputBridge.h"

#include "engine/Input.h"

#include <gtest/gtest.h>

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
  // J was pressed and released but never held, so both edges show in the same frame while GetKey
  // stays false.
  EXPECT_TRUE(input.GetKeyUp(engine::Key::J));
  EXPECT_FALSE(input.GetKey(engine::Key::J));

  FrameInput next;  // K still held, nothing new
  next.held.set(Key::K);
  desktop::feedInput(next, input);
  // The down edge lasts for one feed; after that only the held state remains.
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
  // The last field marks the mouse. Its id of 1 is replaced by kMouseFinger, and its position
  // becomes the mouse position.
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

  // An ended touch is still reported for this frame; it is gone after the next feed, which brings
  // no touches.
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
