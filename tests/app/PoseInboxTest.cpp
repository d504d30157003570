// The browser's camera transport: the page's landmarks through the inbox
// into the desktop's live source (one mapping for both), the refusal of
// frames that are no pose, and the camera picture's slot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/PoseInbox.h"
#include "ar/LiveSource.h"
#include "ar/PinholeCamera.h"

namespace {

// A small upright body 2 m in front of a 60-degree camera, as the page packs
// it: seven numbers a landmark (image x, y; world x, y, z; visibility; presence).
std::vector<float> Packed() {
  ar::PinholeCamera camera;
  camera.horizontalFovDeg = 60.0f;
  std::vector<float> v;
  for (int i = 0; i < app::kPoseLandmarks; ++i) {
    const glm::vec3 world(0.02f * static_cast<float>(i % 5) - 0.04f, 0.9f - 0.05f * static_cast<float>(i),
                          0.01f * static_cast<float>(i % 3));
    const glm::vec2 uv = *camera.Project(glm::vec3(world.x, -world.y, -2.0f - world.z));
    v.insert(v.end(), {(uv.x + 1) / 2, (1 - uv.y) / 2, world.x, world.y, world.z, 0.9f, 1.0f});
  }
  return v;
}

// The same landmarks as the desktop's page would hand them to the mailbox.
ar::PoseFrame Unpacked(const std::vector<float>& v) {
  ar::PoseFrame f;
  f.person = true;
  for (int i = 0; i < app::kPoseLandmarks; ++i) {
    const float* l = &v[static_cast<std::size_t>(i * app::kPoseValuesPerLandmark)];
    f.landmarks[static_cast<std::size_t>(i)] = {l[6] != 0.0f, {l[0], l[1]}, {l[2], l[3], l[4]}, l[5]};
  }
  return f;
}

TEST(PoseInbox, ThePagesLandmarksBecomeTheLiveSourcesJointsByTheDesktopsMapping) {
  app::PoseInbox inbox;
  ar::LiveSource live(inbox.Mailbox());
  const std::vector<float> values = Packed();
  ASSERT_TRUE(inbox.Post(values.data(), app::kPoseValues, 4.0f / 3.0f, 1500.0));

  std::vector<ar::BodyObservation> out;
  live.Sample(1.0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(live.Status(), ar::LiveStatus::Tracking);
  EXPECT_DOUBLE_EQ(live.CapturedAt(), 1.5);  // the page's milliseconds are the steady clock's seconds

  ar::SkeletonMap expected;
  ASSERT_TRUE(ar::MapPoseToSkeleton(Unpacked(values), ar::PoseMapping{}, expected));
  ASSERT_EQ(out[0].skeleton.size(), 15u);
  for (const auto& entry : expected) {
    const ar::JointSample* got = out[0].skeleton.find(entry.joint);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->valid3D);
    EXPECT_FLOAT_EQ(got->coord3D.z, entry.sample.coord3D.z);
    EXPECT_FLOAT_EQ(got->coord2D.x, entry.sample.coord2D.x);
  }

  // A landmark marked absent (presence 0) is absent in the joints too.
  std::vector<float> noWrist = values;
  noWrist[static_cast<std::size_t>(ar::landmark::kRightWrist * app::kPoseValuesPerLandmark + 6)] = 0.0f;
  ASSERT_TRUE(inbox.Post(noWrist.data(), app::kPoseValues, 4.0f / 3.0f, 1533.0));
  out.clear();
  live.Sample(1.05, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].skeleton.find(ar::SkeletonPointName::Right_Wrist), nullptr);

  // Nobody: the person is lost, then gone.
  ASSERT_TRUE(inbox.Post(nullptr, 0, 4.0f / 3.0f, 1566.0));
  out.clear();
  live.Sample(1.1, out);
  EXPECT_EQ(live.Status(), ar::LiveStatus::Lost);
  out.clear();
  live.Sample(2.0, out);
  EXPECT_TRUE(out.empty());
}

TEST(PoseInbox, FramesThatAreNoPoseAreRefusedWholeAndTheLastStays) {
  app::PoseInbox inbox;
  const std::vector<float> good = Packed();
  ASSERT_TRUE(inbox.Post(good.data(), app::kPoseValues, 4.0f / 3.0f, 10.0));
  std::vector<float> nan = good;
  nan[40] = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> inf = good;
  inf[3] = std::numeric_limits<float>::infinity();
  const float nanAspect = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    const float* values;
    int count;
    float aspect;
    double at;
  } cases[] = {
      {"a number that is NaN", nan.data(), app::kPoseValues, 4.0f / 3.0f, 11.0},
      {"a number that is infinite", inf.data(), app::kPoseValues, 4.0f / 3.0f, 11.0},
      {"too few numbers", good.data(), app::kPoseValues - 7, 4.0f / 3.0f, 11.0},
      {"too many numbers", good.data(), app::kPoseValues + 1, 4.0f / 3.0f, 11.0},
      {"a negative count", good.data(), -1, 4.0f / 3.0f, 11.0},
      {"a person without its numbers", nullptr, app::kPoseValues, 4.0f / 3.0f, 11.0},
      {"no aspect", good.data(), app::kPoseValues, 0.0f, 11.0},
      {"an aspect that is NaN", good.data(), app::kPoseValues, nanAspect, 11.0},
      {"a time that is not finite", good.data(), app::kPoseValues, 4.0f / 3.0f, std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) EXPECT_FALSE(inbox.Post(c.values, c.count, c.aspect, c.at)) << c.what;
  EXPECT_EQ(inbox.Refused(), std::size(cases));
  EXPECT_EQ(inbox.Mailbox()->Posted(), 1u);

  ar::PoseFrame latest;
  std::uint64_t seen = 0;
  double at = 0.0;
  ASSERT_TRUE(inbox.Mailbox()->TakeNewer(seen, latest, at));
  EXPECT_TRUE(latest.person);
  EXPECT_DOUBLE_EQ(at, 0.01);
}

TEST(PoseInbox, TheCameraPictureIsTakenOnceAndCanBeTakenAway) {
  app::PoseInbox inbox;
  std::uint64_t seen = 0;
  EXPECT_EQ(inbox.TakePicture(seen), nullptr);
  const std::vector<std::uint8_t> rgba(4 * 3 * 4, 200);
  ASSERT_TRUE(inbox.PostPicture(rgba.data(), 4, 3));
  const app::CameraFrame* p = inbox.TakePicture(seen);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 4);
  EXPECT_EQ(p->height, 3);
  EXPECT_EQ(p->rgba, rgba);
  EXPECT_EQ(inbox.TakePicture(seen), nullptr);  // nothing newer

  // Sizes that are no picture leave it as it was.
  EXPECT_FALSE(inbox.PostPicture(rgba.data(), -4, 3));
  EXPECT_FALSE(inbox.PostPicture(rgba.data(), app::PoseInbox::kMaxPictureSide + 1, 1));
  EXPECT_FALSE(inbox.PostPicture(nullptr, 4, 3));
  EXPECT_EQ(inbox.TakePicture(seen), nullptr);

  // The camera gone: a picture of no size says so.
  ASSERT_TRUE(inbox.PostPicture(nullptr, 0, 0));
  p = inbox.TakePicture(seen);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 0);
  EXPECT_TRUE(p->rgba.empty());
}

}  // namespace
