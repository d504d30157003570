#pragma once
// A world with the body-input chain as the game scene has it: a main camera,
// and the input controller's object with the AR session component, the
// gesture listener and the controller. The tracker plays hand-made frames
// (a ManualSource) unless a test gives it another source.

#include <memory>
#include <vector>

#include "ar/ManualSource.h"
#include "ar/SkeletonMap.h"
#include "engine/Camera.h"
#include "input/ARInputBody.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "input/GestureListener.h"
#include "support/WorldFixture.h"

namespace test {

// A standing person's skeleton in camera space: body centre at `centre`, neck
// 0.5 m above it, right shoulder 0.19 m to the camera's -x of the neck.
inline ar::SkeletonMap Standing(engine::vec3 centre) {
  using J = ar::SkeletonPointName;
  ar::SkeletonMap map;
  auto put = [&](J j, engine::vec3 offset) {
    ar::JointSample s;
    s.valid2D = s.valid3D = true;
    s.coord3D = centre + offset;
    s.confidence = 1.0f;
    map.set(j, s);
  };
  put(J::Head_Top, {0.0f, 0.75f, 0.0f});
  put(J::Neck, {0.0f, 0.5f, 0.0f});
  put(J::Right_Shoulder, {-0.19f, 0.5f, 0.0f});
  put(J::Right_Elbow, {-0.22f, 0.22f, 0.0f});
  put(J::Right_Wrist, {-0.24f, -0.05f, 0.0f});
  put(J::Left_Shoulder, {0.19f, 0.5f, 0.0f});
  put(J::Left_Elbow, {0.22f, 0.22f, 0.0f});
  put(J::Left_Wrist, {0.24f, -0.05f, 0.0f});
  put(J::Right_Hip, {-0.1f, 0.0f, 0.0f});
  put(J::Right_Knee, {-0.1f, -0.45f, 0.0f});
  put(J::Right_Ankle, {-0.1f, -0.9f, 0.0f});
  put(J::Left_Hip, {0.1f, 0.0f, 0.0f});
  put(J::Left_Knee, {0.1f, -0.45f, 0.0f});
  put(J::Left_Ankle, {0.1f, -0.9f, 0.0f});
  put(J::Body_Center, {0.0f, 0.0f, 0.0f});
  return map;
}

inline ar::BodyObservation Person(std::uint64_t key, ar::SkeletonMap skeleton,
                                  ar::EngineTrackingState state = ar::EngineTrackingState::Tracking) {
  ar::BodyObservation o;
  o.person = key;
  o.state = state;
  o.skeleton = std::move(skeleton);
  return o;
}

class InputFixture : public WorldFixture {
 protected:
  InputFixture() {
    SingletonMono<ARInputController>::ResetClassState();
    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera = &cam.Add<engine::Camera>();
    controllerObject = &world.CreateObject("ARInputController");
    session = &controllerObject->Add<ARSession>();
    listener = &controllerObject->Add<GestureListener>();
    controller = &controllerObject->Add<ARInputController>();
    auto manual = std::make_unique<ar::ManualSource>();
    source = manual.get();
    session->SetSource(std::move(manual));
  }
  ~InputFixture() override { SingletonMono<ARInputController>::ResetClassState(); }

  ARInputBody& Body() { return *controller->GetActiveInputBody(); }
  void SetPeople(std::vector<ar::BodyObservation> people) { source->Set(std::move(people)); }

  engine::Camera* camera = nullptr;
  engine::SceneObject* controllerObject = nullptr;
  ARSession* session = nullptr;
  GestureListener* listener = nullptr;
  ARInputController* controller = nullptr;
  ar::ManualSource* source = nullptr;  // owned by the session's tracker
};

}  // namespace test
