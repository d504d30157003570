/*
 * Feeds recorded joint text through a RecordedSource owned by a Tracker and checks what the
 * tracker then reports, step by step. Recording builds the text and Player sets up the pair; each
 * Step updates the tracker once and reads back its bodies and the first one's skeleton, so a test
 * can follow one person by the head's x alone. The last test leaves the tracker out: it parses the
 * shipped joint file and hands its frames straight to the gesture probes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <string>

#include "GestureProbe.h"
#include "ar/JointFile.h"
#include "ar/RecordedSource.h"
#include "ar/Tracker.h"

namespace {

using J = ar::SkeletonPointName;

// A recording of `frames` frames of a person 2 m away whose head moves 1 cm
// sideways per frame.
std::string Recording(int frames) {
  std::string text;
  for (int f = 0; f < frames; ++f) {
    ar::JointFrame frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = {0.0f, 0.5f - 0.1f * static_cast<float>(i), -2.0f};
    // Set after the loop, which would put x back to 0. Frame 2 gets 0.02 m, which Player::Step
    // reports as 2, so the number read back names the frame played.
    frame[0].x = 0.01f * static_cast<float>(f);
    ar::AppendJointLine(text, f, f / 60.0, frame);
  }
  return text;
}

struct Player {
  // The raw pointer is taken before the source moves into the tracker, which owns it from then on;
  // it stays usable only while the tracker keeps that source.
  explicit Player(std::string text, bool loop = false) {
    ar::RecordedSource::Options options;
    options.loop = loop;
    auto owned = std::make_unique<ar::RecordedSource>(text, options);
    source = owned.get();
    tracker.SetSource(std::move(owned));
    tracker.Start();
  }
  // Steps one frame; the head's x in centimetres, or -1 with nobody listed.
  int Step() {
    tracker.Update(++frame / 60.0);
    tracker.GetBodies(bodies);
    if (bodies.empty()) return -1;
    tracker.GetSkeleton(bodies[0], skeleton);
    // lround absorbs float error: 0.01f * 100 may fall just short of 1, and a plain cast would
    // then give 0. The recorded head x is never below 0, so -1 can't be mistaken for a position.
    return static_cast<int>(std::lround(skeleton.find(J::Head_Top)->coord3D.x * 100.0f));
  }
  ar::Tracker tracker;
  ar::RecordedSource* source = nullptr;
  std::vector<ar::TrackedBody> bodies;
  ar::SkeletonMap skeleton;
  int frame = 0;
};

TEST(RecordedSource, PlaysOneLinePerFrameAsOneTrackedPersonThenLeaves) {
  Player p(Recording(3));
  EXPECT_EQ(p.Step(), 0);
  const ar::TrackedBody body = p.bodies[0];
  EXPECT_EQ(p.tracker.GetTrackingState(body), ar::EngineTrackingState::Tracking);
  EXPECT_EQ(p.skeleton.size(), 15u);
  for (auto [joint, s] : p.skeleton) {
    EXPECT_TRUE(s.valid3D);
    EXPECT_TRUE(s.valid2D) << ar::JointName(joint);  // all inside the picture at 2 m
  }
  EXPECT_EQ(p.Step(), 1);
  EXPECT_EQ(p.bodies[0], body);
  EXPECT_EQ(p.Step(), 2);
  // Finished turns true once the last frame is handed out, one step before the body goes.
  EXPECT_TRUE(p.source->Finished());
  EXPECT_EQ(p.Step(), -1);
  EXPECT_EQ(p.tracker.GetTrackingState(body), ar::EngineTrackingState::Stopped);
  p.source->Restart();
  // The step with nobody ended the old handle, so the same recorded person gets another one. In
  // the looping test no empty frame comes between, and the handle stays.
  EXPECT_EQ(p.Step(), 0);
  EXPECT_NE(p.bodies[0], body) << "a person who came back is a new body";
}

TEST(RecordedSource, LoopsWithTheSameBody) {
  Player p(Recording(2), true);
  EXPECT_EQ(p.Step(), 0);
  const ar::TrackedBody body = p.bodies[0];
  EXPECT_EQ(p.Step(), 1);
  EXPECT_EQ(p.Step(), 0);
  EXPECT_EQ(p.Step(), 1);
  EXPECT_EQ(p.bodies[0], body);
  EXPECT_FALSE(p.source->Finished());
}

TEST(RecordedSource, BadLineCutsThePlaybackAndEmptyTextPlaysNobody) {
  Player p(Recording(2) + "0 0 1 2 3\n" + Recording(2));
  EXPECT_EQ(p.source->FrameCount(), 2u);
  EXPECT_NE(p.source->LoadError().find("line 3"), std::string::npos);
  EXPECT_EQ(p.Step(), 0);
  EXPECT_EQ(p.Step(), 1);
  EXPECT_EQ(p.Step(), -1);

  Player none("");
  EXPECT_EQ(none.Step(), -1);
  EXPECT_TRUE(none.source->Finished());
}

TEST(RecordedSource, ShippedRecordingLoadsWhole) {
  const std::string path = std::string(DARTS_DATA_DIR) + "/Data/joint_xyz.txt";
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  std::string text;
  char buffer[65536];
  // Appends n bytes, not the whole buffer, since the last read is usually short; a return of 0
  // ends the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  const auto parsed = ar::ParseJointFile(text);
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_GT(parsed.frames.size(), 600u);
  // A blank or heading line, or a missing final newline, would make the counts differ.
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), parsed.frames.size());

  // Played one frame per 60th of a second with every joint tracked, as the
  // game plays it: a confirm held past its 1.5 s, then three throws.
  probe::Hold raise;
  probe::Dart dart;
  int confirms = 0;  // runs of the raised-hand pose long enough to confirm
  double since = -1.0;
  for (std::size_t n = 0; n < parsed.frames.size(); ++n) {
    ar::SkeletonMap skeleton;
    for (int j = 0; j < ar::kJointCount; ++j) {
      ar::JointSample s;
      s.valid3D = true;
      s.coord3D = parsed.frames[n][static_cast<std::size_t>(j)];
      skeleton.set(ar::JointAt(j), s);
    }
    const probe::Body body = probe::ToLocal(skeleton);
    const double t = static_cast<double>(n) / 60.0;
    raise.Step(t, probe::RaisePose(body));
    // since is -1 outside the pose, the start time inside it, and 1e10 once counted. A pose held
    // from t = 2.0 counts at 3.5; the 1e9 test then keeps it from counting again until the pose
    // drops.
    if (!probe::RaisePose(body)) {
      since = -1.0;
    } else if (since < 0.0) {
      since = t;
    } else if (since < 1e9 && t - since >= 1.5) {
      ++confirms;
      since = 1e10;  // counted; wait for the pose to end
    }
    dart.Step(t, body);
  }
  EXPECT_GT(raise.longest, 1.8);
  EXPECT_EQ(confirms, 1) << "aiming must not read as a second confirm";
  EXPECT_EQ(dart.throws, 3);
  EXPECT_EQ(dart.completions, 3);
}

}  // namespace
