// The real camera chain without a camera: the browser's fake camera plays
// our own clip (tools/camera_clip: a rendered player raises the right hand,
// cocks the forearm and thrusts it forward), the camera page finds the pose
// and sends it over the WebSocket, and the live source feeds the game's
// tracker, input controller and gesture recogniser on the DartsGame scene.
// Skipped, with the reason, where the browser or the page's packages are
// not installed.
//
// The page handles fewer frames than the camera gives, and how many depends
// on the machine, so the game is stepped on the clip's own clock: each clip
// frame carries its number as a stamp, read back from the page's picture of
// the same frame.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <stb/stb_image.h>

#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/LiveSource.h"
#include "ar/camera/CameraTracking.h"
#include "input/ARInputBody.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/MatchFixture.h"
#include "support/WorldFixture.h"

namespace {

using ar::SkeletonPointName;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClipFrames = 86;       // frames of the clip, played at 30 a second
constexpr double kClipRate = 30.0;
// Clip phases (tools/camera_clip/player_clip.py): rest, the hand raised over
// the head, rest, the forearm cocked, the thrust (frames 57-66), rest.
bool Resting(int f) { return f <= 4 || (f >= 35 && f <= 37) || f >= 83; }
bool Raised(int f) { return f >= 16 && f <= 25; }

// The clip frame's number stamped in the top-left corner (make_clip), read
// from a picture of any size with the clip's 4:3 proportions; -1 when unreadable.
int ReadStamp(const std::vector<std::uint8_t>& jpeg) {
  int w = 0, h = 0, n = 0;
  stbi_uc* rgb = stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &n, 3);
  if (!rgb) return -1;
  const float scale = static_cast<float>(w) / 640.0f;
  int number = 0, ones = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int x = static_cast<int>((8.0f + 20.0f * static_cast<float>(bit) + 10.0f) * scale);
    const int y = static_cast<int>(18.0f * scale);
    const stbi_uc* p = rgb + (static_cast<std::size_t>(y) * w + x) * 3;
    const bool white = (p[0] + p[1] + p[2]) / 3 > 128;
    ones += white;
    if (white && bit < 7) number |= 1 << bit;
  }
  stbi_image_free(rgb);
  return ones % 2 == 0 && number < kClipFrames ? number : -1;
}

class CameraClip : public test::WorldFixture {
 protected:
  void SetUp() override {
    if (ar::camera::FindBrowser().empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    std::string missing;
    if (ar::camera::PageFiles(DARTS_CAMERA_PAGE_DIR, missing).empty())
      GTEST_SKIP() << missing << " (scripts/install-deps.sh runs npm ci there)";
    test::ResetGameClassState();
    app::RegisterGameTypes(world.types());
    const engine::SceneLoadResult loaded = world.LoadScene("DartsGame");
    ASSERT_TRUE(loaded.ok) << loaded.error;
  }
  void TearDown() override { test::ResetGameClassState(); }
};

TEST_F(CameraClip, AFakeCameraPlayerIsTrackedAimsAndThrows) {
  ar::camera::CameraTracking::Options options;
  options.pageDir = DARTS_CAMERA_PAGE_DIR;
  options.device = DARTS_CAMERA_CLIP;
  options.pictures = true;
  std::string error;
  auto camera = ar::camera::CameraTracking::Start(options, error);
  ASSERT_TRUE(camera) << error;
  ARInputController* input = world.FindFirst<ARInputController>();
  ASSERT_NE(input, nullptr);
  auto source = std::make_unique<ar::LiveSource>(camera->Mailbox());
  const ar::LiveSource* live = source.get();
  input->Session()->SetSource(std::move(source));
  Frames(1, kFrame);
  ASSERT_TRUE(app::StartMatchNow(world, 0));

  std::map<std::uint64_t, int> stamps;  // the page's frame number -> clip frame
  std::vector<std::uint8_t> jpeg;
  std::vector<ar::camera::CameraTracking::Notice> notices;
  std::uint64_t pictureSeen = 0, poseSeen = 0;
  ar::PoseFrame pose;
  double capturedAt = 0.0, clipOrigin = 0.0;
  bool clipStarted = false;
  int loops = 0, lastClipFrame = -1;

  bool fullBody = false, wasThrowing = false;
  std::vector<int> throws;  // clip frames at which the throw fired
  const auto thrust = [&throws] {
    for (int f : throws)
      if (f >= 57 && f <= 76) return true;
    return false;
  };
  std::vector<float> restY, raisedY;
  const auto deadline = Clock::now() + std::chrono::seconds(150);
  while (Clock::now() < deadline && !(fullBody && thrust() && restY.size() >= 3 && raisedY.size() >= 3 && loops >= 2)) {
    notices.clear();
    camera->Poll(std::chrono::duration<double>(Clock::now().time_since_epoch()).count(), notices);
    for (const auto& n : notices) std::printf("camera: %s\n", n.text.c_str());
    ASSERT_FALSE(camera->Failed());
    std::uint64_t number = 0;
    while (camera->TakePicture(pictureSeen, jpeg, &number)) stamps[number] = ReadStamp(jpeg);
    // The newest pose, once its picture has told which clip frame it shows.
    std::uint64_t seen = poseSeen;
    if (!camera->Mailbox()->TakeNewer(seen, pose, capturedAt) || !stamps.count(pose.number)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    poseSeen = seen;
    const int clipFrame = stamps[pose.number];
    if (clipFrame < 0) continue;
    if (clipFrame < lastClipFrame) ++loops;
    lastClipFrame = clipFrame;
    const double clipTime = (loops * kClipFrames + clipFrame) / kClipRate;
    if (!clipStarted) clipOrigin = clock.Seconds() - clipTime;
    clipStarted = true;
    while (clock.Seconds() < clipOrigin + clipTime) {
      Frames(1, kFrame);
      // A throw is published for a frame or two before the record moves on.
      bool throwing = false;
      if (ARInputBody* body = input->GetActiveInputBody())
        for (const GestureData& g : body->playerGesturesData) throwing = throwing || (g.gesture == Gestures::Dart && g.state >= 2);
      if (throwing && !wasThrowing) throws.push_back(clipFrame);
      wasThrowing = throwing;
    }

    const ar::SkeletonMap& s = live->Skeleton();
    int valid = 0;
    for (const auto& entry : s) valid += entry.sample.valid2D && entry.sample.valid3D;
    fullBody = fullBody || (live->Status() == ar::LiveStatus::Tracking && valid == ar::kJointCount);
    if (input->GetActiveHandIndex() == 1) {
      if (Resting(clipFrame)) restY.push_back(input->GetActiveHandScreenPos3D().y);
      if (Raised(clipFrame)) raisedY.push_back(input->GetActiveHandScreenPos3D().y);
    }
  }
  std::string thrownAt;
  for (int f : throws) thrownAt += " " + std::to_string(f);
  std::printf("camera: %llu poses, %d loops of the clip, %zu rest and %zu raised cursor samples, throws at clip frames%s\n",
              static_cast<unsigned long long>(camera->PosesReceived()), loops, restY.size(), raisedY.size(), thrownAt.c_str());
  EXPECT_TRUE(fullBody) << "no frame with all fifteen joints valid";
  ASSERT_GE(restY.size(), 3u);
  ASSERT_GE(raisedY.size(), 3u);
  auto mean = [](const std::vector<float>& v) {
    double sum = 0.0;
    for (float y : v) sum += y;
    return sum / static_cast<double>(v.size());
  };
  // The raised hand puts the cursor near the top of the 720-pixel screen, the resting one near the bottom.
  EXPECT_GT(mean(raisedY) - mean(restY), 300.0) << "raised " << mean(raisedY) << ", resting " << mean(restY);
  // The thrust throws.
  EXPECT_TRUE(thrust()) << "the throw gesture never fired during the thrust; it fired at clip frames" << thrownAt;
  EXPECT_EQ(camera->BadMessages(), 0u);
}

}  // namespace
