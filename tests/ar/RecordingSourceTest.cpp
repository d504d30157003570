// The recorder: every tracked frame of a source becomes a joint-file line
// that the recorded source plays back as it was seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ar/ManualSource.h"
#include "ar/RecordedSource.h"
#include "ar/RecordingSource.h"

namespace {

using J = ar::SkeletonPointName;

// Gives each joint its own place, e.g. joint 4 at (x + 0.04, -0.3, -2), so a joint written in
// another's column would show. The person key is fixed, so successive frames are of the same
// person.
ar::BodyObservation Body(float x, ar::EngineTrackingState state = ar::EngineTrackingState::Tracking) {
  ar::BodyObservation b;
  b.person = 1;
  b.state = state;
  for (int i = 0; i < ar::kJointCount; ++i) {
    ar::JointSample s;
    s.valid3D = s.valid2D = true;
    s.coord3D = {x + 0.01f * static_cast<float>(i), 0.1f * static_cast<float>(i) - 0.7f, -2.0f};
    b.skeleton.set(ar::JointAt(i), s);
  }
  return b;
}

// Reads the bytes untranslated. A file that can't be opened gives an empty string, which the check
// of the frame count then catches.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordingSource, TrackedFramesAreWrittenAndPlayBack) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "darts-recording-test.txt";
  std::vector<ar::BodyObservation> seen;
  {
    // The block ends the recorder's life before the file is read back, so the result doesn't
    // depend on when lines are flushed. The pointer hand is good for just as long, since the
    // recorder owns the manual source.
    auto manual = std::make_unique<ar::ManualSource>();
    ar::ManualSource* hand = manual.get();
    ar::RecordingSource recorder(std::move(manual), file.string());
    ASSERT_TRUE(recorder.Ok());
    std::vector<ar::BodyObservation> out;
    const auto frame = [&](double now) {
      // Emptied per frame so that out.size() counts this frame's bodies alone.
      out.clear();
      recorder.Sample(now, out);
    };
    hand->Set({Body(0.0f)});
    frame(0.0);
    ASSERT_EQ(out.size(), 1u);  // passed through unchanged
    EXPECT_TRUE(out[0].skeleton == Body(0.0f).skeleton);
    hand->Set({Body(0.1f, ar::EngineTrackingState::Paused)});
    frame(0.1);  // not tracked: not written
    hand->Set({});
    frame(0.2);  // nobody: not written
    ar::BodyObservation partial = Body(0.3f);
    // Only the flag is cleared: the wrist still carries x = 0.34, so a recorder that ignored
    // valid3D would write that and fail below.
    partial.skeleton.find(J::Right_Wrist)->valid3D = false;  // keeps its last written place
    partial.skeleton.erase(J::Head_Top);
    hand->Set({partial});
    frame(0.5);
    EXPECT_EQ(recorder.LinesWritten(), 2);
  }
  const ar::JointFileParse parsed = ar::ParseJointFile(Read(file));
  std::filesystem::remove(file);
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.frames.size(), 2u);
  // Coordinates pass through text, so they are compared to 0.1 mm rather than exactly.
  const auto expect = [](glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  };
  const ar::BodyObservation first = Body(0.0f), second = Body(0.3f);
  for (int i = 0; i < ar::kJointCount; ++i) expect(parsed.frames[0][i], first.skeleton.find(ar::JointAt(i))->coord3D);
  // Wrist (index 4) and head (index 0) must repeat the first line's x of 0.04 and 0, not 0.34 and
  // 0.3, while the shoulder (index 2) has moved on to 0.32.
  expect(parsed.frames[1][4], first.skeleton.find(J::Right_Wrist)->coord3D);
  expect(parsed.frames[1][0], first.skeleton.find(J::Head_Top)->coord3D);
  expect(parsed.frames[1][2], second.skeleton.find(J::Right_Shoulder)->coord3D);
}

TEST(RecordingSource, AFileThatCannotBeWrittenLeavesTheSourceWorking) {
  auto manual = std::make_unique<ar::ManualSource>();
  manual->Set({Body(0.0f)});
  ar::RecordingSource recorder(std::move(manual), "/nonexistent-folder/darts.txt");
  EXPECT_FALSE(recorder.Ok());
  std::vector<ar::BodyObservation> out;
  // The tracked body still comes through although no line can be written for it.
  recorder.Sample(0.0, out);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(recorder.LinesWritten(), 0);
}

}  // namespace
