// End to end: a synthetic person in front of the camera, seen through the
// real chain (tracker, AR session, input controller, body, recogniser,
// listener), and the shipped recording played back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "InputFixture.h"
#include "ar/PerformerSource.h"
#include "ar/RecordedSource.h"

namespace {

using engine::vec3;
namespace act = ar::act;

class PerformerChain : public test::InputFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Counts {
    int raise = 0, left = 0, right = 0, push = 0, pause = 0;
    std::vector<double> pushTimes;
  };

  ar::Performer& Add(ar::PerformerScript script, ar::PerformerParams params = {}) {
    if (!people) {
      auto src = std::make_unique<ar::PerformerSource>();
      people = src.get();
      session->SetSource(std::move(src));
    }
    return people->At(people->Add(ar::Performer(params, std::move(script))));
  }

  // Steps `seconds` of frames, polling the listener's one-shot queries as the game does.
  Counts Run(double seconds) {
    Counts c;
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      Frames(1, kFrame);
      c.raise += listener->IsRaiseLeftHand();
      c.left += listener->IsSelectLeft();
      c.right += listener->IsSelectRight();
      c.pause += listener->IsPausePose();
      if (listener->IsPush()) {
        ++c.push;
        c.pushTimes.push_back(clock.Seconds());
      }
    }
    return c;
  }

  ar::PerformerSource* people = nullptr;
};

TEST_F(PerformerChain, ARaisedHandHeld1500msConfirmsOnce) {
  Add(ar::PerformerScript().Then(act::Stand{1.0}).Then(act::RaiseRightHand{1.5}).Then(act::Stand{2.0}));
  const Counts c = Run(6.0);
  EXPECT_EQ(c.raise, 1);
  EXPECT_EQ(c.push, 0);
  EXPECT_EQ(c.left + c.right + c.pause, 0);
}

TEST_F(PerformerChain, AnArmOutToEachSideSelectsThatSide) {
  Add(ar::PerformerScript()
          .Then(act::Stand{1.0})
          .Then(act::StretchLeftArm{1.8})
          .Then(act::Stand{1.5})
          .Then(act::StretchRightArm{1.8})
          .Then(act::Stand{1.5}));
  Counts c = Run(3.6);
  EXPECT_EQ(c.left, 1);
  EXPECT_EQ(c.right, 0);
  c = Run(4.5);
  EXPECT_EQ(c.right, 1);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.raise, 0);
}

TEST_F(PerformerChain, AThrowPushesExactlyOnce) {
  // Aimed below mid-height: a wrist 5 cm above the shoulder for 1.5 s would also confirm.
  Add(ar::PerformerScript().Then(act::Stand{1.0}).Then(act::Throw{.viewport = {0.5f, 0.45f}}).Then(act::Stand{1.5}));
  const Counts c = Run(5.0);
  EXPECT_EQ(c.push, 1);
  EXPECT_EQ(c.raise, 0);
}

TEST_F(PerformerChain, ThreeThrowsOneSecondApartPushThreeTimes) {
  ar::PerformerScript script;
  script.Then(act::Stand{1.0});
  for (int i = 0; i < 3; ++i) script.At(1.0 + 1.0 * i, act::Throw{.viewport = {0.5f, 0.45f}, .aimReach = 0.3, .aimHold = 0.1, .recover = 0.3});
  Add(std::move(script));
  const Counts c = Run(5.5);
  ASSERT_EQ(c.push, 3);
  EXPECT_NEAR(c.pushTimes[1] - c.pushTimes[0], 1.0, 0.1);
  EXPECT_NEAR(c.pushTimes[2] - c.pushTimes[1], 1.0, 0.1);
}

TEST_F(PerformerChain, ThePausePostureHeld4sPauses) {
  Add(ar::PerformerScript().Then(act::Stand{1.0}).Then(act::PausePose{4.5}).Then(act::Stand{1.0}));
  Counts c = Run(4.5);
  EXPECT_EQ(c.pause, 0);
  EXPECT_GT(listener->GetPauseProgress(), 0.5f);
  c = Run(3.0);
  EXPECT_EQ(c.pause, 1);
  EXPECT_EQ(c.raise + c.left + c.right + c.push, 0);
}

TEST_F(PerformerChain, StandingInEachZoneGivesItsState) {
  struct Zone {
    engine::vec2 place;
    EBodyTrackingState state;
  };
  const Zone zones[] = {
      {{0.0f, -2.0f}, EBodyTrackingState::eBS_Normal},   {{0.0f, -1.0f}, EBodyTrackingState::eBS_TooClose},
      {{0.0f, -3.0f}, EBodyTrackingState::eBS_TooFar},   {{0.9f, -2.2f}, EBodyTrackingState::eBS_TooLeft},
      {{-0.9f, -2.2f}, EBodyTrackingState::eBS_TooRight}, {{0.0f, -2.2f}, EBodyTrackingState::eBS_Normal},
  };
  ar::PerformerScript script({0.0f, -2.0f});
  script.Then(act::Stand{1.0});
  for (const Zone& z : zones) script.Then(act::WalkTo{z.place, 2.0}).Then(act::Wait{1.0});
  Add(std::move(script), ar::PerformerParams{.place = {0.0f, -2.0f}});
  Run(1.0);
  for (const Zone& z : zones) {
    Run(2.5);
    EXPECT_EQ(controller->GetBodyTrackingState(), z.state) << z.place.x << ", " << z.place.y;
    Run(0.5);
  }
  // Leaving the view: the last state stays, as nothing is updated.
  people->At(0).Script().Then(act::Leave{1.0f});
  Run(6.0);
  EXPECT_FALSE(Body().HasBody());
}

// Exact without jitter; with the performer's usual jitter (a few millimetres
// of slow drift per joint, which a 7-sample average does not remove) the
// cursor stays within about 1 % of the screen width.
class HandCursor : public PerformerChain, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(HandCursor, GoesWhereTheHandPoints) {
  const auto [noise, tolerance] = GetParam();
  const engine::vec2 points[] = {{0.5f, 0.5f}, {0.2f, 0.3f}, {0.8f, 0.7f}, {0.35f, 0.8f}, {0.7f, 0.2f}, {0.05f, 0.95f}};
  ar::PerformerScript script;
  script.Then(act::Stand{1.0});
  for (engine::vec2 p : points) script.Then(act::PointCursor{p, {}, 1.0, 0.5});
  Add(std::move(script), ar::PerformerParams{.noise = noise});
  Run(1.0);
  for (engine::vec2 p : points) {
    Run(1.3);  // reach and most of the hold, so the averages settle
    const engine::vec2 cursor = controller->GetActiveHandScreenPos3D();
    EXPECT_EQ(controller->GetActiveHandIndex(), 1);
    EXPECT_NEAR(cursor.x, p.x * 1280.0f, tolerance) << p.x << ", " << p.y;
    EXPECT_NEAR(cursor.y, p.y * 720.0f, tolerance) << p.x << ", " << p.y;
    Run(0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(PerformerChain, HandCursor,
                         ::testing::Values(std::pair{0.0f, 1.0f}, std::pair{1.0f, 16.0f}));

TEST_F(PerformerChain, WithTwoPeopleInViewTheOneNearTheMiddlePlays) {
  // The player near the camera's axis raises a hand only at the end; the
  // other, 1 m to the side, raises a hand first and is ignored.
  ar::Performer& player =
      Add(ar::PerformerScript({0.1f, -2.2f}).Then(act::Stand{4.0}).Then(act::RaiseRightHand{2.0}),
          ar::PerformerParams{.place = {0.1f, -2.2f}, .seed = 3});
  Add(ar::PerformerScript({1.1f, -2.0f}).Then(act::Stand{0.5}).Then(act::RaiseRightHand{2.5}).Then(act::Stand{3.0}),
      ar::PerformerParams{.place = {1.1f, -2.0f}, .seed = 4});
  (void)player;
  Counts c = Run(4.0);
  EXPECT_EQ(c.raise, 0);
  EXPECT_EQ(controller->m_peopleTrackedCount, 2);
  c = Run(3.5);
  EXPECT_EQ(c.raise, 1);
  EXPECT_NEAR(Body().GetJointPosition(SkeletonPointName::Body_Center).x, 0.1f, 0.1f);
}

TEST_F(PerformerChain, WithTwoPeopleSideBySideTheNearerOnePlays) {
  Add(ar::PerformerScript({-0.2f, -2.6f}).Then(act::Stand{1.0}).Then(act::RaiseRightHand{2.5}),
      ar::PerformerParams{.place = {-0.2f, -2.6f}, .seed = 5});
  Add(ar::PerformerScript({0.2f, -2.0f}).Then(act::Stand{4.0}), ar::PerformerParams{.place = {0.2f, -2.0f}, .seed = 6});
  const Counts c = Run(4.0);
  EXPECT_EQ(c.raise, 0);
  EXPECT_NEAR(Body().GetJointPosition(SkeletonPointName::Body_Center).z, -2.0f, 0.1f);
}

// The shipped recording, played by the body itself from the joint file.
TEST_F(PerformerChain, TheShippedRecordingConfirmsAndThrowsThreeTimesInPlayback) {
  Frames(1, kFrame);
  Body().LoadOfflineInputData();
  ASSERT_GT(Body().InputDatas.size(), 600u);
  controller->StartSim();
  const Counts c = Run(static_cast<double>(Body().InputDatas.size() + 5) * kFrame);
  EXPECT_FALSE(Body().StartSimData);
  EXPECT_EQ(c.raise, 1);
  EXPECT_EQ(c.push, 3);
}

// The same recording as the tracker's source: through the whole live chain.
TEST_F(PerformerChain, TheShippedRecordingThroughTheTracker) {
  auto text = world.resources().LoadText("Data/joint_xyz");
  ASSERT_TRUE(text);
  auto recorded = std::make_unique<ar::RecordedSource>(*text);
  const std::size_t frames = recorded->FrameCount();
  session->SetSource(std::move(recorded));
  const Counts c = Run(static_cast<double>(frames + 5) * kFrame);
  EXPECT_EQ(c.raise, 1);
  EXPECT_EQ(c.push, 3);
}

}  // namespace
