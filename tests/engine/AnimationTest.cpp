// Clip players and state-machine animators: clips move transforms over game
// time, bool parameters switch states, speed 0 freezes, and clip events call
// a behaviour's method by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/Log.h"
#include "support/WorldFixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::ClipPlayer;
using engine::vec3;

// Moves the child "Hand" from z 0 to z 2 over `length` seconds, with an
// event at its end.
std::shared_ptr<AnimationClip> Slide(const char* name, float length, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  engine::AnimationCurve curve;
  curve.path = "Hand";
  curve.keys = {{0.0f, vec3(0.0f)}, {length, vec3(0, 0, 2)}};
  clip->curves.push_back(curve);
  clip->events.push_back({length, "OnSlideEnd"});
  return clip;
}

// Counts the events a clip sends it.
class Listener : public engine::Behaviour, public engine::AnimationEventReceiver {
  ENGINE_BEHAVIOUR(Listener)
 public:
  int ends = 0;
  std::vector<std::string> calls;
  void OnAnimationEvent(std::string_view function) override {
    calls.emplace_back(function);
    if (function == "OnSlideEnd") ++ends;
  }
};

class AnimationTest : public test::WorldFixture {
 protected:
  AnimationTest() {
    root.transform().localPosition = {5, 0, 0};
    world.CreateObject("Hand", &root);
  }
  float HandZ() { return root.FindChild("Hand")->transform().localPosition.z; }

  engine::SceneObject& root = world.CreateObject("Model");
};

TEST_F(AnimationTest, ClipPlayerPlaysByNameAndHoldsTheLastPose) {
  auto& listener = root.Add<Listener>();
  auto& player = root.Add<ClipPlayer>();
  player.AddClip(Slide("HandTransLaunch", 1.0f));
  player.AddClip(Slide("Other", 4.0f));
  ASSERT_TRUE(player.Play("HandTransLaunch"));
  EXPECT_TRUE(player.IsPlaying("HandTransLaunch"));
  Frames(2);  // 0.5 s
  EXPECT_FLOAT_EQ(HandZ(), 1.0f);
  EXPECT_EQ(listener.ends, 0);
  Frames(2);  // reaches the end: the event once, then it stops there
  EXPECT_FLOAT_EQ(HandZ(), 2.0f);
  EXPECT_EQ(listener.ends, 1);
  EXPECT_FALSE(player.isPlaying());
  Frames(4);
  EXPECT_EQ(listener.ends, 1);
  EXPECT_FLOAT_EQ(HandZ(), 2.0f);

  // Playing again starts over; stopping by another name leaves it alone;
  // stopping by its own name stops it where it is.
  player.Play("HandTransLaunch");
  EXPECT_FLOAT_EQ(HandZ(), 0.0f);
  Frames(1);
  player.Stop("Other");
  EXPECT_TRUE(player.isPlaying());
  player.Stop("HandTransLaunch");
  Frames(4);
  EXPECT_FLOAT_EQ(HandZ(), 0.5f);
  EXPECT_EQ(listener.ends, 1);

  engine::LogCapture log;
  EXPECT_FALSE(player.Play("NoSuchClip"));
  EXPECT_TRUE(log.Contains("ClipPlayer on 'Model' has no clip \"NoSuchClip\""));
}

TEST_F(AnimationTest, LoopingClipWrapsAndCallsItsEventEveryLap) {
  auto& listener = root.Add<Listener>();
  auto& player = root.Add<ClipPlayer>();
  player.AddClip(Slide("Spin", 1.0f, true));
  player.Play("Spin");
  Frames(9);  // 2.25 s
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FLOAT_EQ(HandZ(), 0.5f);
  EXPECT_EQ(listener.ends, 2);
}

class AnimatorTest : public AnimationTest {
 protected:
  // Idle (no clip) and Grab (the slide); "isGrabbing" switches between them.
  Animator& MakeHandAnimator() {
    Animator& a = root.Add<Animator>();
    a.parameters = {{"isGrabbing", false}};
    a.states = {{"Idle", nullptr, 1.0f}, {"Grab", Slide("Grab", 1.0f), 1.0f}};
    a.transitions = {{"Idle", "Grab", false, 1.0f, {{"isGrabbing", true}}},
                     {"Grab", "Idle", false, 1.0f, {{"isGrabbing", false}}}};
    return a;
  }
};

TEST_F(AnimatorTest, BoolParametersSwitchStates) {
  Animator& a = MakeHandAnimator();
  Frames(1);
  EXPECT_EQ(a.currentState(), "Idle");
  a.SetBool("isGrabbing", true);
  EXPECT_TRUE(a.GetBool("isGrabbing"));
  Frames(2);  // switches at the start of the frame, then plays 0.5 s
  EXPECT_EQ(a.currentState(), "Grab");
  EXPECT_FLOAT_EQ(HandZ(), 1.0f);
  a.SetBool("isGrabbing", false);
  Frames(1);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FLOAT_EQ(HandZ(), 1.0f) << "a state without a clip leaves the pose alone";

  engine::LogCapture log;
  a.SetBool("isGrabing", true);
  a.SetBool("isGrabing", true);
  EXPECT_EQ(log.Count("Animator on 'Model' has no parameter \"isGrabing\""), 1);
  EXPECT_FALSE(a.GetBool("isGrabing"));
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndSpeedScalesTime) {
  Animator& a = MakeHandAnimator();
  a.SetBool("isGrabbing", true);
  a.SetSpeed(0.0f);
  Frames(4);
  EXPECT_EQ(a.currentState(), "Grab");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  EXPECT_FLOAT_EQ(HandZ(), 0.0f);
  a.SetSpeed(2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(HandZ(), 1.0f);
}

TEST_F(AnimatorTest, EndEventCallsTheMethodAndExitTimeWaitsForIt) {
  // A fly-in that calls "FadeCamera" at its end, then waits for "Finish".
  auto& listener = root.Add<Listener>();
  Animator& a = root.Add<Animator>();
  auto fly = Slide("FlyIn", 1.0f);
  fly->events = {{1.0f, "FadeCamera"}};
  a.parameters = {{"Finish", true}};
  a.states = {{"Idle", nullptr, 1.0f}, {"FlyIn", fly, 1.0f}, {"Done", nullptr, 1.0f}};
  a.defaultState = "FlyIn";
  a.transitions = {{"FlyIn", "Done", true, 1.0f, {{"Finish", true}}},
                   {"Any", "FlyIn", false, 1.0f, {{"Finish", false}}}};
  a.SetSpeed(0.0f);  // frozen at start
  Frames(3);
  EXPECT_TRUE(listener.calls.empty());
  a.SetBool("Finish", false);
  a.SetSpeed(1.0f);
  Frames(3);
  EXPECT_EQ(a.currentState(), "FlyIn");
  EXPECT_TRUE(listener.calls.empty());
  Frames(1);  // the clip's end
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"FadeCamera"}));
  a.SetBool("Finish", true);
  Frames(1);
  EXPECT_EQ(a.currentState(), "Done");
  // Played once more when "Finish" goes false again, from the start.
  a.SetBool("Finish", false);
  Frames(1);
  EXPECT_EQ(a.currentState(), "FlyIn");
  EXPECT_FLOAT_EQ(HandZ(), 0.5f);
  EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(AnimatorTest, SceneFileDescribesTheStateMachine) {
  engine::WorldConfig config = Config();
  config.dataDir = std::filesystem::path(__FILE__).parent_path() / "data";
  engine::World w(config);
  const auto result = w.LoadSceneText(R"({"objects": [
    {"name": "HandModel", "children": [{"name": "Hand"}], "behaviours": [
      {"type": "Animator", "speed": 1, "defaultState": "Idle",
       "parameters": [{"name": "isGrabbing", "value": false}],
       "states": [{"name": "Idle"}, {"name": "Grab", "clip": "Animations/Slide", "speed": 2}],
       "transitions": [{"from": "Idle", "to": "Grab", "conditions": [{"parameter": "isGrabbing", "value": true}]}]},
      {"type": "ClipPlayer", "clips": ["Animations/Slide"]}]}]})",
                                      "hand.json");
  ASSERT_TRUE(result.ok) << result.error;
  auto* a = w.Find("HandModel")->Get<Animator>();
  ASSERT_EQ(a->states.size(), 2u);
  ASSERT_NE(a->states[1].clip, nullptr);
  a->SetBool("isGrabbing", true);
  w.Step(0.25f);
  w.Step(0.25f);
  EXPECT_EQ(a->currentState(), "Grab");
  EXPECT_FLOAT_EQ(w.Find("HandModel/Hand")->transform().localPosition.z, 2.0f);  // 0.5 s at speed 2: the end
  auto* player = w.Find("HandModel")->Get<ClipPlayer>();
  EXPECT_TRUE(player->Play("Slide"));
}

TEST_F(AnimationTest, RotationKeysTurnTheShortWay) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Turn";
  engine::AnimationCurve curve;
  curve.property = engine::AnimatedProperty::Rotation;
  curve.keys = {{0.0f, vec3(0, 0, 0)}, {1.0f, vec3(0, 90, 0)}};
  clip->curves.push_back(curve);
  auto& player = root.Add<ClipPlayer>();
  player.AddClip(clip);
  player.Play("Turn");
  Frames(2);
  EXPECT_NEAR(root.transform().localEulerAngles().y, 45.0f, 1e-3f);
}

}  // namespace
