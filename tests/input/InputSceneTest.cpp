// Body input set up from a scene file, as the game scene does it: the
// controller found in the scene with its session, listener and body template.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/EngineTypes.h"
#include "input/ARInputController.h"
#include "input/GestureListener.h"
#include "input/InputTypes.h"
#include "support/WorldFixture.h"

namespace {

// Listeners are given by the name of the object that carries them, the body by the name of a
// template. Two tests below search this text for the exact characters ["InputController"] and
// replace them, so that spelling must stay and its first occurrence must be the listener list.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "behaviours": [ { "type": "Camera" } ] },
    { "name": "InputController", "behaviours": [
        { "type": "ARSession" },
        { "type": "GestureListener" },
        { "type": "ARInputController", "bodyTemplate": "InputBody", "JointSwipeThreshold": 0.6,
          "gestureListeners": ["InputController"] } ] }
  ],
  "templates": [
    { "name": "InputBody", "behaviours": [
        { "type": "ARInputBody", "m_posCount": 4, "tresh_toofar": -3.0, "minTimeBetweenGestures": 0.8 } ] }
  ]
})";

// Creates no objects itself: the controller, session and listener have to come out of the scene
// text.
class InputScene : public test::WorldFixture {
 protected:
  InputScene() {
    // The singleton's state belongs to the class and outlives a test's world, so it is reset
    // before and after each test; otherwise Instance() could refer to a controller from an earlier
    // world.
    SingletonMono<ARInputController>::ResetClassState();
    // The loader finds behaviours by their type names, so both sets must be registered before a
    // scene is loaded.
    engine::RegisterEngineBehaviours(world.types());
    RegisterInputTypes(world.types());
  }
  ~InputScene() override { SingletonMono<ARInputController>::ResetClassState(); }
};

TEST_F(InputScene, TheControllerIsFoundWithItsListenerAndBodyTemplate) {
  ASSERT_TRUE(world.LoadSceneText(kScene, "Input.json").ok);
  ARInputController* controller = ARInputController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->name(), "InputController");
  EXPECT_FLOAT_EQ(controller->JointSwipeThreshold, 0.6f);
  ASSERT_EQ(controller->gestureListeners->Count(), 1u);
  EXPECT_EQ(controller->gestureListeners->At(0), controller->object().Get<GestureListener>());
  // The body is made from the template at run time, so frames are run before it is examined. It
  // becomes a child of the controller's object and carries the template's values.
  Frames(2);
  ARInputBody* body = controller->GetActiveInputBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->object().parent(), &controller->object());
  EXPECT_EQ(body->m_posCount, 4);
  EXPECT_FLOAT_EQ(body->tresh_toofar, -3.0f);
  EXPECT_FLOAT_EQ(body->minTimeBetweenGestures, 0.8f);
  EXPECT_EQ(body->playerGesturesData.size(), 5u);
}

TEST_F(InputScene, WithoutASessionOrAListenerListTheControllerUsesItsOwnObjects) {
  // The listener stands after the controller in the list, so the fallback must also work for a
  // component that is created later on the same object.
  const char* scene = R"({ "objects": [ { "name": "InputController", "behaviours": [
      { "type": "ARInputController" }, { "type": "GestureListener" } ] } ] })";
  const engine::SceneLoadResult r = world.LoadSceneText(scene, "Input.json");
  ASSERT_TRUE(r.ok) << r.error;
  ARInputController* controller = ARInputController::Instance();
  ASSERT_NE(controller->Session(), nullptr);
  ASSERT_EQ(controller->gestureListeners->Count(), 1u);
  EXPECT_EQ(controller->gestureListeners->At(0), controller->object().Get<GestureListener>());
}

TEST_F(InputScene, AnExplicitEmptyListenerListStaysEmpty) {
  std::string empty = kScene;
  // 19 is the length of ["InputController"] with its brackets and quotes. An empty list is a
  // choice of no listeners, whereas leaving the key out, as in the test above, falls back to the
  // object's own listener.
  empty.replace(empty.find("[\"InputController\"]"), 19, "[]");
  ASSERT_TRUE(world.LoadSceneText(empty, "Input.json").ok);
  EXPECT_EQ(ARInputController::Instance()->gestureListeners->Count(), 0u);
}

TEST_F(InputScene, AListenerEntryWithoutAListenerIsSkippedWithAWarning) {
  std::string scene = kScene;
  // The camera object exists but has no listener. Its entry is dropped without failing the load,
  // and the valid entry after it moves up to index 0.
  scene.replace(scene.find("[\"InputController\"]"), 19, "[\"Main Camera\", \"InputController\"]");
  engine::LogCapture log;
  const engine::SceneLoadResult r = world.LoadSceneText(scene, "Input.json");
  ASSERT_TRUE(r.ok) << r.error;
  ARInputController* controller = ARInputController::Instance();
  ASSERT_EQ(controller->gestureListeners->Count(), 1u);
  EXPECT_EQ(controller->gestureListeners->At(0), controller->object().Get<GestureListener>());
  EXPECT_TRUE(log.ContainsPrefix("Input.json: /objects/"));
  bool said = false;
  // Only the end of the message is compared, since the path before it depends on where the objects
  // stand in the file. The 0 is the entry's place in the list as written.
  for (const auto& line : log.Lines())
    said = said || (line.level == engine::LogLevel::Warning &&
                    line.text.ends_with("/gestureListeners/0: object 'Main Camera' has no gesture listener; the entry "
                                        "is skipped"));
  EXPECT_TRUE(said);
}

}  // namespace
