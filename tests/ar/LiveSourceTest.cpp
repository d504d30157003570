// The live camera as a body source: who is listed as the camera's frames
// come, stop coming, or stop showing the person.
#include <gtest/gtest.h>

#include <thread>

#include "ar/LiveSource.h"
#include "ar/PinholeCamera.h"

namespace {

namespace lm = ar::landmark;

// Every landmark visible, on a small upright body 2 m in front of the camera.
ar::PoseFrame Seen(uint64_t number) {
  ar::PoseFrame f;
  f.number = number;
  f.person = true;
  ar::PinholeCamera camera;
  camera.horizontalFovDeg = 60.0f;
  for (int i = 0; i < ar::kPoseLandmarkCount; ++i) {
    // Spread over the body: a column of points from the feet to the head, arms out.
    const glm::vec3 local(0.02f * static_cast<float>(i % 5) - 0.04f, 0.9f - 0.05f * static_cast<float>(i), 0.0f);
    const glm::vec3 at = glm::vec3(local.x, -local.y, -2.0f);
    const glm::vec2 uv = *camera.Project(at);
    f.landmarks[static_cast<std::size_t>(i)] = {true, {(uv.x + 1) / 2, (1 - uv.y) / 2}, local, 0.9f};
  }
  return f;
}

ar::PoseFrame Nobody(uint64_t number) {
  ar::PoseFrame f;
  f.number = number;
  return f;
}

struct Live : ::testing::Test {
  std::shared_ptr<ar::PoseMailbox> mailbox = std::make_shared<ar::PoseMailbox>();
  ar::LiveSource source{mailbox};
  std::vector<ar::BodyObservation> out;
  // Samples at `now`; the people listed.
  const std::vector<ar::BodyObservation>& At(double now) {
    out.clear();
    source.Sample(now, out);
    return out;
  }
};

TEST_F(Live, APersonIsTrackedThenLostThenGone) {
  EXPECT_TRUE(At(0.0).empty());
  EXPECT_EQ(source.Status(), ar::LiveStatus::NoBody);

  mailbox->Post(Seen(1), 0.0);
  ASSERT_EQ(At(0.1).size(), 1u);
  EXPECT_EQ(out[0].state, ar::EngineTrackingState::Tracking);
  EXPECT_EQ(out[0].skeleton.size(), 15u);
  const uint64_t person = out[0].person;
  EXPECT_EQ(source.FrameNumber(), 1u);

  // Between camera frames the person keeps the last skeleton, as the same person.
  ASSERT_EQ(At(0.2).size(), 1u);
  EXPECT_EQ(out[0].person, person);
  EXPECT_EQ(out[0].state, ar::EngineTrackingState::Tracking);

  // The model stops finding them: lost (listed as Paused), then gone.
  mailbox->Post(Nobody(2), 0.3);
  ASSERT_EQ(At(0.3).size(), 1u);
  EXPECT_EQ(out[0].state, ar::EngineTrackingState::Paused);
  EXPECT_EQ(source.Status(), ar::LiveStatus::Lost);
  EXPECT_TRUE(At(0.9).empty());
  EXPECT_EQ(source.Status(), ar::LiveStatus::NoBody);

  // Back in view: a new person.
  mailbox->Post(Seen(3), 1.0);
  ASSERT_EQ(At(1.0).size(), 1u);
  EXPECT_NE(out[0].person, person);
}

TEST_F(Live, AStalledCameraLosesThePerson) {
  mailbox->Post(Seen(1), 0.0);
  ASSERT_EQ(At(0.0).size(), 1u);
  ASSERT_EQ(At(0.5).size(), 1u);
  EXPECT_EQ(out[0].state, ar::EngineTrackingState::Tracking);  // staleAfter is 0.5 s
  ASSERT_EQ(At(0.6).size(), 1u);
  EXPECT_EQ(out[0].state, ar::EngineTrackingState::Paused);
  EXPECT_TRUE(At(1.2).empty());
}

// A frame the mapping cannot place (too few visible landmarks, or nonsense)
// keeps the last good skeleton rather than moving the joints.
TEST_F(Live, AnUnplaceableFrameKeepsTheLastGoodSkeleton) {
  mailbox->Post(Seen(1), 0.0);
  ASSERT_EQ(At(0.0).size(), 1u);
  const ar::SkeletonMap good = out[0].skeleton;
  ar::PoseFrame bad = Seen(2);
  for (auto& l : bad.landmarks) l.visibility = 0.0f;
  bad.landmarks[lm::kRightWrist] = {true, {0.9f, 0.1f}, {5.0f, 5.0f, 5.0f}, 1.0f};
  mailbox->Post(bad, 0.1);
  ASSERT_EQ(At(0.1).size(), 1u);
  EXPECT_TRUE(out[0].skeleton == good);
  EXPECT_EQ(source.Status(), ar::LiveStatus::Lost);
}

// Frames posted from another thread while the game samples: the game always
// sees a whole frame, the newest one.
TEST_F(Live, FramesFromAnotherThread) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build runs without threads; its poses come in on the page's own thread";
#endif
  std::thread camera([this] {
    for (uint64_t n = 1; n <= 2000; ++n) mailbox->Post(Seen(n), 0.0);
  });
  uint64_t last = 0;
  for (int i = 0; i < 2000; ++i) {
    At(0.0);
    EXPECT_GE(source.FrameNumber(), last);
    last = source.FrameNumber();
    if (!out.empty()) {
      EXPECT_EQ(out[0].skeleton.size(), 15u);
    }
  }
  camera.join();
  At(0.0);
  EXPECT_EQ(source.FrameNumber(), 2000u);
  EXPECT_EQ(mailbox->Posted(), 2000u);
}

}  // namespace
