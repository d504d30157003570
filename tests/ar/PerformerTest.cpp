#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GestureProbe.h"
#include "ar/BodyAction.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "ar/Tracker.h"

namespace {

using ar::Performer;
using ar::PerformerParams;
using ar::SkeletonPointName;
using J = ar::SkeletonPointName;
namespace act = ar::act;

constexpr double kFrame = 1.0 / 60.0;

// Steps a performer at 60 frames per second from `from` to `to`, calling
// `each` after every step.
void Play(Performer& p, double from, double to, const std::function<void(double)>& each) {
  const int frames = static_cast<int>(std::lround((to - from) / kFrame));
  for (int i = 0; i <= frames; ++i) {
    const double t = from + i * kFrame;
    p.Update(t);
    each(t);
  }
}

const ar::JointSample& Sample(const Performer& p, J joint) { return *p.Skeleton().find(joint); }

TEST(Performer, StandsUprightInTheNormalZoneWithEveryJointInView) {
  Performer p;
  p.Script().Then(act::Stand{2.0});
  Play(p, 0.0, 2.0, [&](double) {
    ASSERT_TRUE(p.Listed());
    EXPECT_EQ(p.State(), ar::EngineTrackingState::Tracking);
    EXPECT_EQ(p.Skeleton().size(), 15u);
    for (auto [joint, s] : p.Skeleton()) EXPECT_TRUE(s.valid2D && s.valid3D) << ar::JointName(joint);
    const glm::vec3 c = Sample(p, J::Body_Center).coord3D;
    EXPECT_NEAR(c.x, 0.0f, 0.05f);
    EXPECT_NEAR(c.z, -2.2f, 0.05f);
    EXPECT_GT(c.z, -2.5f);  // the game's too-far limit
    EXPECT_LT(c.z, -1.2f);  // and its too-close limit
    const probe::Body b = probe::ToLocal(p.Skeleton());
    EXPECT_FALSE(probe::RaisePose(b));
    EXPECT_FALSE(probe::SelectRightPose(b));
    EXPECT_FALSE(probe::SelectLeftPose(b));
    EXPECT_EQ(p.Action(), ar::kBodyActionNone);
  });
  // Anatomy: head above neck above shoulders above the centre above the knees.
  const auto& j = p.CleanJoints();
  auto y = [&](J joint) { return j[static_cast<std::size_t>(joint)].y; };
  EXPECT_NEAR(y(J::Head_Top) - y(J::Right_Ankle), 1.75f - 0.068f, 0.02f);
  EXPECT_GT(y(J::Neck), y(J::Right_Shoulder));
  EXPECT_GT(y(J::Right_Shoulder), y(J::Body_Center));
  EXPECT_GT(y(J::Body_Center), y(J::Left_Knee));
  EXPECT_LT(j[static_cast<std::size_t>(J::Right_Shoulder)].x, j[static_cast<std::size_t>(J::Left_Shoulder)].x)
      << "the performer's right is the camera's -x";
  EXPECT_NEAR(glm::distance(j[2], j[5]), 0.38f, 1e-4f);
}

// Each hold gesture: the pose the game tests for holds well beyond its hold
// time, and no other pose test holds for more than a moment on the way.
TEST(Performer, HoldPosesMatchTheGestureTests) {
  struct Case {
    const char* name;
    ar::Action action;
    int expected;  // 0 raise, 1 select right, 2 select left, 3 pause code
    double need;   // seconds the game needs the pose for
  };
  const std::vector<Case> cases = {
      {"raise", act::RaiseRightHand{2.5}, 0, 1.5},
      {"select right", act::StretchRightArm{2.5}, 1, 1.5},
      {"select left", act::StretchLeftArm{2.5}, 2, 1.5},
      {"pause", act::PausePose{4.5}, 3, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PerformerParams params;
    params.seed = 7;
    Performer p(params);
    p.Script().Then(act::Stand{0.5}).Then(c.action).Then(act::Stand{1.0});
    std::array<probe::Hold, 4> holds;
    Play(p, 0.0, p.Script().End(), [&](double t) {
      const probe::Body b = probe::ToLocal(p.Skeleton());
      holds[0].Step(t, probe::RaisePose(b));
      holds[1].Step(t, probe::SelectRightPose(b));
      holds[2].Step(t, probe::SelectLeftPose(b));
      holds[3].Step(t, p.Action() == ar::kBodyActionPause);
    });
    for (int i = 0; i < 4; ++i) {
      if (i == c.expected)
        EXPECT_GT(holds[static_cast<std::size_t>(i)].longest, c.need + 0.3) << "pose " << i;
      else
        EXPECT_LT(holds[static_cast<std::size_t>(i)].longest, 0.25) << "pose " << i;  // passing through at most
    }
  }
}

// Pointing: after the hand settles the game's smoothed cursor sits on the
// asked point, across the screen.
TEST(Performer, HandCursorGoesToTheAskedViewportPoint) {
  const std::vector<glm::vec2> points = {{0.5f, 0.5f}, {0.2f, 0.3f}, {0.8f, 0.75f}, {0.05f, 0.95f}, {0.95f, 0.1f}};
  for (glm::vec2 v : points) {
    SCOPED_TRACE(testing::Message() << v.x << "," << v.y);
    Performer p;
    p.Script().Then(act::Stand{0.3}).Then(act::PointCursor{v, {}, 1.0, 0.5});
    probe::Cursor cursor;
    glm::vec2 at(0.0f);
    Play(p, 0.0, p.Script().End(), [&](double) { at = cursor.Step(probe::ToLocal(p.Skeleton())); });
    EXPECT_NEAR(at.x, v.x, 0.02f);
    EXPECT_NEAR(at.y, v.y, 0.02f);
  }
}

// The cursor target may come from the caller (the game camera's projection of
// the board), asked when the action starts.
TEST(Performer, CursorTargetCanBeAskedFromTheCallerAtTheActionStart) {
  Performer p;
  int asked = 0;
  p.Script().Then(act::Stand{0.5}).Then(act::PointCursor{{0.0f, 0.0f}, [&] {
    ++asked;
    return glm::vec2(0.7f, 0.6f);
  }});
  probe::Cursor cursor;
  glm::vec2 at(0.0f);
  Play(p, 0.0, 0.4, [&](double) {});
  EXPECT_EQ(asked, 0);
  Play(p, 0.4 + kFrame, p.Script().End(), [&](double) { at = cursor.Step(probe::ToLocal(p.Skeleton())); });
  EXPECT_EQ(asked, 1);
  EXPECT_NEAR(at.x, 0.7f, 0.02f);
  EXPECT_NEAR(at.y, 0.6f, 0.02f);
}

// The throw: the game's throw rule fires exactly once per throw and the throw
// completes; the cursor at the moment of the throw is on the aimed point; the
// wrist moves at the speed of a real dart throw. Nothing else in a session
// looks like a throw.
TEST(Performer, ThrowsAreRecognisedOnceEachOnTheAimedPoint) {
  const std::vector<glm::vec2> aims = {{0.5f, 0.55f}, {0.3f, 0.7f}, {0.75f, 0.45f}, {0.5f, 0.9f}};
  PerformerParams params;
  params.seed = 11;
  Performer p(params);
  auto& script = p.Script();
  script.Then(act::Stand{1.0}).Then(act::RaiseRightHand{2.0}).Then(act::StretchRightArm{1.0});
  script.Then(act::StretchLeftArm{1.0}).Then(act::PointCursor{{0.4f, 0.6f}, {}, 1.0});
  script.Then(act::Stand{0.5});
  std::vector<std::pair<double, double>> windows;  // when each throw's thrust runs
  for (glm::vec2 a : aims) {
    const act::Throw t{.viewport = a};
    const double start = script.End() + t.aimReach + t.aimHold + t.cock + t.settle;
    windows.emplace_back(start, start + t.thrust);
    script.Then(t);
  }
  script.Then(act::Stand{1.0});

  probe::Dart dart;
  probe::Cursor cursor;
  std::vector<glm::vec2> cursorAtThrow;
  std::vector<double> throwTimes;
  float peakSpeed = 0.0f;
  glm::vec3 lastWrist(0.0f);
  Play(p, 0.0, script.End(), [&](double t) {
    const probe::Body b = probe::ToLocal(p.Skeleton());
    const glm::vec2 c = cursor.Step(b);
    const int before = dart.throws;
    dart.Step(t, b);
    if (dart.throws != before) {
      cursorAtThrow.push_back(c);
      throwTimes.push_back(t);
    }
    const glm::vec3 w = b[J::Right_Wrist];
    if (t > 0.0) peakSpeed = std::max(peakSpeed, glm::length(w - lastWrist) / static_cast<float>(kFrame));
    lastWrist = w;
  });
  ASSERT_EQ(dart.throws, 4);
  EXPECT_EQ(dart.completions, 4);
  for (std::size_t i = 0; i < aims.size(); ++i) {
    EXPECT_GE(throwTimes[i], windows[i].first);
    EXPECT_LE(throwTimes[i], windows[i].second);
    EXPECT_NEAR(cursorAtThrow[i].x, aims[i].x, 0.03f) << i;
    EXPECT_NEAR(cursorAtThrow[i].y, aims[i].y, 0.03f) << i;
  }
  EXPECT_GT(peakSpeed, 3.0f);
  EXPECT_LT(peakSpeed, 7.0f);
}

// Across body sizes, places, stances (turned up to 20 degrees) and frame
// rates, a session of every action gives exactly one throw per Throw.
TEST(Performer, OnlyThrowsLookLikeThrowsForAnyBodyStanceAndFrameRate) {
  int runs = 0;
  for (double fps : {30.0, 60.0, 90.0})
    for (float height : {1.5f, 1.75f, 2.0f})
      for (float yaw : {-20.0f, 0.0f, 20.0f})
        for (uint64_t seed : {1u, 2u}) {
          PerformerParams params;
          params.seed = seed + static_cast<uint64_t>(height * 10.0f);
          params.height = height;
          params.shoulderWidth = 0.22f * height;
          params.yawDeg = yaw;
          params.place = {0.3f * yaw / 20.0f, -1.7f - 0.3f * static_cast<float>(seed)};
          Performer p(params);
          auto& s = p.Script();
          s.Then(act::Stand{0.5}).Then(act::RaiseRightHand{1.0}).Then(act::Throw{.viewport = {0.2f, 0.8f}});
          s.Then(act::StretchRightArm{0.5}).Then(act::Throw{.viewport = {0.5f, 0.15f}});
          s.Then(act::PointCursor{.viewport = {0.9f, 0.6f}}).Then(act::Throw{.viewport = {0.6f, 0.5f}, .aimReach = 0.4});
          s.Then(act::RaiseRightHand{0.5}).Then(act::StretchLeftArm{0.5}).Then(act::Throw{});
          s.Then(act::PausePose{0.5}).Then(act::Throw{.viewport = {0.8f, 0.3f}}).Then(act::Stand{1.0});
          probe::Dart dart;
          const int frames = static_cast<int>(s.End() * fps);
          for (int i = 0; i <= frames; ++i) {
            const double t = i / fps;
            p.Update(t);
            dart.Step(t, probe::ToLocal(p.Skeleton()));
          }
          EXPECT_EQ(dart.throws, 5) << "fps " << fps << " height " << height << " yaw " << yaw << " seed " << seed;
          EXPECT_EQ(dart.completions, 5);
          ++runs;
        }
  EXPECT_EQ(runs, 54);
}

// The game's stance zones: walking to places puts the body centre where the
// game judges the player too close, too far or too far to a side, with the
// right wrist still in view.
TEST(Performer, WalksIntoEveryStanceZone) {
  struct Case {
    glm::vec2 place;
    const char* zone;
  };
  const std::vector<Case> cases = {{{0.0f, -2.0f}, "normal"}, {{0.0f, -0.9f}, "too close"}, {{0.0f, -3.0f}, "too far"},
                                   {{0.9f, -2.2f}, "too left"}, {{-0.9f, -2.2f}, "too right"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    Performer p;
    p.Script().Then(act::WalkTo{c.place}).Then(act::Wait{0.5});
    Play(p, 0.0, p.Script().End(), [](double) {});
    ASSERT_TRUE(p.Listed());
    ASSERT_TRUE(Sample(p, J::Right_Wrist).valid2D);
    ASSERT_TRUE(Sample(p, J::Body_Center).valid3D);
    const glm::vec3 centre = Sample(p, J::Body_Center).coord3D;
    const char* zone = centre.x < -0.6f  ? "too right"
                       : centre.x > 0.6f ? "too left"
                       : centre.z > -1.2f ? "too close"
                       : centre.z < -2.5f ? "too far"
                                          : "normal";
    EXPECT_STREQ(zone, c.zone);
  }
}

// The jitter's drift keeps its factors for the frame time it steps by: its
// values stay bit for bit those of the formula, when the step changes too.
TEST(Drift, StepsGiveTheFormulasValuesForSteadyAndChangingSteps) {
  ar::Random drawn(5), expectedDraws(5);
  ar::Drift drift(0.003f, 0.1f);
  float expected = 0.003f * expectedDraws.Gaussian();  // the first step draws from the whole spread
  EXPECT_EQ(drift.Step(drawn, 1.0f / 60.0f), expected);
  for (float dt : {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.0f, 1.0f / 60.0f, 0.5f, 0.5f}) {
    if (dt > 0.0f) {
      const float a = std::exp(-dt / 0.1f);
      expected = a * expected + 0.003f * std::sqrt(1.0f - a * a) * expectedDraws.Gaussian();
    }
    EXPECT_EQ(drift.Step(drawn, dt), expected) << dt;
  }
}

TEST(Performer, SameSeedRepeatsExactlyAndOtherSeedsDiffer) {
  auto make = [](uint64_t seed) {
    PerformerParams params;
    params.seed = seed;
    Performer p(params);
    p.Script().Then(act::Stand{0.5}).Then(act::WalkTo{{0.4f, -1.8f}}).Then(act::Throw{});
    return p;
  };
  Performer a = make(3), b = make(3), c = make(4);
  bool differs = false;
  Play(a, 0.0, a.Script().End(), [&](double t) {
    b.Update(t);
    c.Update(t);
    ASSERT_TRUE(a.Skeleton() == b.Skeleton());
    differs = differs || !(a.Skeleton() == c.Skeleton());
  });
  EXPECT_TRUE(differs);

  PerformerParams exact;
  exact.noise = 0.0f;
  Performer still(exact);
  still.Update(0.0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(still.Joints()[static_cast<std::size_t>(i)], still.CleanJoints()[static_cast<std::size_t>(i)]);
}

// Every valid joint's 2D coordinate is inside the image and is the projection
// of its 3D one; joints out of the picture are not valid.
TEST(Performer, ProjectionsAreInRangeAndJointsOutOfViewAreNotValid) {
  PerformerParams params;
  params.place = {0.0f, -1.4f};  // close: head and feet leave the picture
  Performer p(params);
  p.Script().Then(act::RaiseRightHand{1.0}).Then(act::WalkTo{{1.0f, -2.4f}}).Then(act::StretchLeftArm{1.0});
  int outOfView = 0;
  Play(p, 0.0, p.Script().End(), [&](double) {
    for (auto [joint, s] : p.Skeleton()) {
      const auto image = params.camera.Project(s.coord3D);
      const bool inside = image && std::abs(image->x) <= 1.0f && std::abs(image->y) <= 1.0f;
      EXPECT_EQ(s.valid2D, inside) << ar::JointName(joint);
      EXPECT_EQ(s.valid3D, inside);
      if (!s.valid2D) {
        ++outOfView;
        continue;
      }
      EXPECT_LE(std::abs(s.coord2D.x), 1.0f);
      EXPECT_LE(std::abs(s.coord2D.y), 1.0f);
      EXPECT_NEAR(s.coord2D.x, image->x, 1e-6f);
      EXPECT_NEAR(s.coord2D.y, image->y, 1e-6f);
    }
  });
  EXPECT_GT(outOfView, 0);
  // A point to the camera's right is on the image's right.
  EXPECT_GT(params.camera.Project({0.5f, 0.0f, -2.0f})->x, 0.0f);
}

TEST(Performer, WalksToPlacesAndLeavesTheView) {
  PerformerParams params;
  Performer p(params);
  p.Script().Then(act::WalkTo{{0.0f, -1.0f}}).Then(act::Wait{0.5}).Then(act::WalkTo{{0.0f, -2.2f}}).Then(act::Leave{1.0f});
  bool sawTooClose = false, sawPaused = false;
  double goneAt = -1.0;
  Play(p, 0.0, p.Script().End() + 1.0, [&](double t) {
    if (p.Listed() && Sample(p, J::Body_Center).valid3D && Sample(p, J::Body_Center).coord3D.z > -1.2f)
      sawTooClose = true;
    if (p.Listed() && p.State() == ar::EngineTrackingState::Paused) sawPaused = true;
    if (!p.Listed() && goneAt < 0.0) goneAt = t;
  });
  EXPECT_TRUE(sawTooClose);
  EXPECT_TRUE(sawPaused);
  EXPECT_GT(goneAt, 0.0);
  EXPECT_FALSE(p.Listed());
  EXPECT_NEAR(p.Place().x, 3.5f, 1e-4f);
  EXPECT_NEAR(p.Place().y, -2.2f, 1e-4f);
}

TEST(Performer, WalkingMovesTheFeetInTurn) {
  PerformerParams params;
  params.noise = 0.0f;
  Performer p(params);
  p.Script().Then(act::WalkTo{{1.0f, -2.2f}, 2.0});
  float leftLead = 0.0f, rightLead = 0.0f, lift = 0.0f;
  Play(p, 0.0, 2.0, [&](double) {
    const auto& j = p.CleanJoints();
    leftLead = std::max(leftLead, j[13].x - j[11].x);
    rightLead = std::max(rightLead, j[10].x - j[8].x);
    lift = std::max(lift, j[10].y - params.floorY);
  });
  EXPECT_GT(leftLead, 0.08f);
  EXPECT_GT(rightLead, 0.08f);
  EXPECT_GT(lift, 0.1f);
}

TEST(Performer, HiddenJointsAreInvalidOrLeftOut) {
  Performer p;
  p.Script().At(1.0, act::HideJoint{J::Right_Wrist, 1.0, false}).At(1.0, act::HideJoint{J::Body_Center, 0.5, true});
  p.Update(0.5);
  EXPECT_TRUE(Sample(p, J::Right_Wrist).valid2D);
  p.Update(1.2);
  EXPECT_FALSE(Sample(p, J::Right_Wrist).valid2D);
  EXPECT_FALSE(Sample(p, J::Right_Wrist).valid3D);
  EXPECT_EQ(p.Skeleton().find(J::Body_Center), nullptr);
  EXPECT_EQ(p.Skeleton().size(), 14u);
  p.Update(1.8);
  EXPECT_TRUE(p.Skeleton().contains(J::Body_Center));
  p.Update(2.5);
  EXPECT_TRUE(Sample(p, J::Right_Wrist).valid3D);
}

// Two people in view through the tracker: two bodies with their own handles
// in the order added; one who leaves and comes back gets a new handle.
TEST(Performer, SeveralPerformersAreSeveralTrackedBodies) {
  auto source = std::make_unique<ar::PerformerSource>();
  PerformerParams left, right;
  left.place = {-0.5f, -2.2f};
  right.place = {0.6f, -2.0f};
  right.seed = 2;
  source->Add(Performer(left));
  Performer second(right);
  second.Script().At(1.0, act::Leave{1.0f}).At(7.0, act::WalkTo{{0.6f, -2.0f}, 2.0});
  source->Add(std::move(second));
  ar::Tracker tracker(std::move(source));
  tracker.Start();
  std::vector<ar::TrackedBody> bodies;
  tracker.Update(0.0);
  tracker.GetBodies(bodies);
  ASSERT_EQ(bodies.size(), 2u);
  const ar::TrackedBody first = bodies[0], other = bodies[1];
  EXPECT_NE(first, other);
  ar::SkeletonMap skeleton;
  tracker.GetSkeleton(first, skeleton);
  EXPECT_NEAR(skeleton.find(J::Body_Center)->coord3D.x, -0.5f, 0.05f);
  for (double t = kFrame; t < 6.0; t += kFrame) tracker.Update(t);
  tracker.GetBodies(bodies);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], first);
  for (double t = 6.0; t < 9.5; t += kFrame) tracker.Update(t);
  tracker.GetBodies(bodies);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], first);
  EXPECT_NE(bodies[1], other);
  EXPECT_EQ(tracker.GetTrackingState(other), ar::EngineTrackingState::Stopped);
}

}  // namespace
