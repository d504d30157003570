#pragma once
// A world with a main camera at the origin looking along +z and a
// regulation board built 2.37 m in front of it, started (fields set up).

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "game/GameEventManager.h"
#include "play/DartBoard.h"
#include "play/DartBoardBuilder.h"
#include "play/DartManager.h"
#include "play/Factory.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace test {

class BoardFixture : public WorldFixture {
 protected:
  static constexpr float kBoardDistance = 2.37f;  // metres, the oche's distance

  void SetUp() override {
    ResetClassState();
    engine::SceneObject& cam = world.CreateObject("GameCamera");
    cam.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera = &cam.Add<engine::Camera>();
    ui = &world.CreateObject("UIManager").Add<UIManager>();
    UIManager::SetInstance(ui);
    holder = &world.CreateObject("Dartboard");
    holder->transform().localPosition = {0.0f, 0.0f, kBoardDistance};
    builder = &holder->Add<DartBoardBuilder>();
    Frames(1);  // the board starts: its children become fields
  }
  void TearDown() override { ResetClassState(); }

  static void ResetClassState() {
    GameEventManager::ClearAll();
    Factory::ResetClassState();
    UIManager::ResetClassState();
    DartManager::bDartFlying = false;
  }

  engine::SceneObject& board() const { return builder->board()->object(); }
  // The screen point of a board-local point.
  engine::vec2 ScreenOf(engine::vec3 local) const {
    return engine::vec2(camera->WorldToScreenPoint(board().transform().TransformPoint(local)));
  }

  engine::Camera* camera = nullptr;
  UIManager* ui = nullptr;
  engine::SceneObject* holder = nullptr;
  DartBoardBuilder* builder = nullptr;
};

}  // namespace test
