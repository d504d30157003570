// --body camera, --camera, --no-camera-view, --record-body and --body-file:
// read from the command line, and what they connect in the game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/BodyLink.h"
#include "app/GameWorld.h"
#include "app/Options.h"
#include "ar/JointFile.h"
#include "ar/RecordedSource.h"
#include "ar/RecordingSource.h"
#include "engine/Log.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/MatchFixture.h"

namespace {

// Checks the body options at two levels: app::ParseOptions on its own, then whole worlds opened
// from an Options value. The world tests share a fixture that opens a world, connects a BodyLink
// to it and removes both afterwards. They drive the game with steps of 1/60 s and read the outcome
// from the session's tracker, the captured log or the scene. Where a message is checked, the log
// capture starts before the world is opened.
TEST(BodyOptions, ReadsTheCameraAndTheJointFiles) {
  const auto r = app::ParseOptions({"--body", "camera", "--camera", "/dev/video1", "--no-camera-view",
                                    "--record-body", "me.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.body, app::BodySource::Camera);
  EXPECT_EQ(r.options.camera, "/dev/video1");
  EXPECT_FALSE(r.options.cameraView);
  EXPECT_EQ(r.options.recordBody, "me.txt");
  const auto plain = app::ParseOptions({});
  EXPECT_TRUE(plain.options.cameraView);
  EXPECT_EQ(plain.options.camera, "");
  EXPECT_EQ(app::ParseOptions({"--body", "recording", "--body-file", "me.txt"}).options.bodyFile, "me.txt");
  // Two kinds of bad input: a flag that does not fit the chosen body source, and a flag whose
  // value is missing or empty. Only the presence of an error is checked, so its wording is free to
  // change.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--camera", "0"},  // without --body camera
           {"--body", "camera", "--camera", ""}, {"--body", "camera", "--camera"},
           {"--body-file", "me.txt"}, {"--body", "demo", "--body-file", "me.txt"},
           {"--record-body"}, {"--record-body", ""}})
    EXPECT_NE(app::ParseOptions(args).error, "") << args[0];
}

struct BodyOptionsWorld : ::testing::Test {
  void SetUp() override { test::ResetGameClassState(); }
  void TearDown() override {
    // The link goes first because it was connected to this world; the class state is reset once
    // both are gone.
    link.reset();
    world.reset();
    test::ResetGameClassState();
  }
  void Open(const app::Options& options) {
    std::string error;
    world = app::OpenWorld(options, 1280, 720, error);
    ASSERT_NE(world, nullptr) << error;
    link = app::BodyLink::Connect(*world, options);
    ASSERT_NE(link, nullptr);
  }
  // A single-player match with --body camera, the camera page opened by
  // `browser` in place of chromium.
  void OpenCamera(const std::string& browser) {
    ::setenv("DARTS_BROWSER", browser.c_str(), 1);
    // DARTS_BROWSER is set only while Open runs, so the choice of browser does not carry over into
    // later tests.
    app::Options options;
    options.body = app::BodySource::Camera;
    options.start = 0;
    Open(options);
    ::unsetenv("DARTS_BROWSER");
  }
  // Looked up afresh on each call, since a test may replace the world.
  ARSession* Session() const { return world->FindFirst<ARInputController>(true)->Session(); }
  // Declared before the link, so that the link is also destroyed first if members are destroyed
  // without TearDown.
  std::unique_ptr<engine::World> world;
  std::unique_ptr<app::BodyLink> link;
};

// A game recorded with --record-body plays back with --body recording --body-file.
TEST_F(BodyOptionsWorld, ARecordedGamePlaysBack) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "darts-body-options-test.txt";
  app::Options record;
  record.body = app::BodySource::Demo;
  record.recordBody = file.string();
  Open(record);
  ASSERT_NE(dynamic_cast<ar::RecordingSource*>(Session()->tracker().Source()), nullptr);
  for (int i = 0; i < 120; ++i) world->Step(1.0f / 60.0f);
  // Copied out before the recording world is torn down, for comparison with what playback loads.
  const long written = dynamic_cast<ar::RecordingSource*>(Session()->tracker().Source())->LinesWritten();
  EXPECT_GT(written, 60);  // the demo player steps into view and is tracked from then on
  link.reset();
  world.reset();
  test::ResetGameClassState();

  app::Options play;
  play.body = app::BodySource::Recording;
  play.bodyFile = file.string();
  Open(play);
  const auto* recorded = dynamic_cast<ar::RecordedSource*>(Session()->tracker().Source());
  ASSERT_NE(recorded, nullptr);
  // Exact equality: each line written must come back as one frame.
  EXPECT_EQ(recorded->FrameCount(), static_cast<std::size_t>(written));
  EXPECT_EQ(recorded->LoadError(), "");
  std::filesystem::remove(file);
}

TEST_F(BodyOptionsWorld, AMissingBodyFileSaysSoAndTheGameGoesOn) {
  engine::LogCapture log;
  app::Options play;
  play.body = app::BodySource::Recording;
  play.bodyFile = "/nonexistent/me.txt";
  Open(play);
  EXPECT_TRUE(log.ContainsPrefix("darts: --body-file: cannot read /nonexistent/me.txt"));
  world->Step(1.0f / 60.0f);
}

// No browser: one line that names the install step, and play goes on.
TEST_F(BodyOptionsWorld, TheCameraWithoutABrowserSaysWhatToInstall) {
  if (!app::CameraBuilt()) GTEST_SKIP() << "this build has no live camera";
  engine::LogCapture log;
  OpenCamera("/nonexistent/chromium");
  EXPECT_EQ(link->Camera(), nullptr);
  int lines = 0;
  // The browser path itself contains "chromium", so a second message quoting that path would also
  // raise the count above one.
  for (const engine::LogLine& l : log.Lines())
    if (l.text.find("chromium") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.text.find("scripts/install-deps.sh"), std::string::npos) << l.text;
      EXPECT_NE(l.text.find("playing on with keys and mouse"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1);
  for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
}

// A camera whose browser stops: the game says so, stops looking for a body
// (no hint asks the player into a view that is gone) and plays on.
TEST_F(BodyOptionsWorld, ACameraThatStopsLeavesNoBodyToLookFor) {
  if (!app::CameraBuilt()) GTEST_SKIP() << "this build has no live camera";
  const std::filesystem::path browser = std::filesystem::temp_directory_path() / "darts-stopping-browser.sh";
  // The script starts properly and exits at once, unlike a missing browser. The temporary stream
  // closes at the end of this statement, so the file is complete before it is made executable and
  // run.
  std::ofstream(browser) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  engine::LogCapture log;
  OpenCamera(browser.string());
  ASSERT_NE(link->Camera(), nullptr);
  ASSERT_NE(Session()->Source(), nullptr);
  // The script ends in real time, not game time, hence the sleep: 300 rounds of 10 ms allow about
  // 3 s, and the loop leaves early once the source is gone.
  for (int i = 0; i < 300 && Session()->Source(); ++i) {
    world->Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Session()->Source(), nullptr);
  EXPECT_TRUE(log.ContainsPrefix("darts: the camera has stopped: play goes on by touch, mouse and keys"));
  // Another 90 steps, 1.5 s of game time, give a wrongly triggered hint time to appear.
  for (int i = 0; i < 90; ++i) world->Step(1.0f / 60.0f);
  for (const char* hint : {"TooClose", "TooFar", "TooLeft", "TooRight", "LostTracking"})
    EXPECT_FALSE(world->Find(std::string("CanvasGame/DistanceHints/") + hint)->activeSelf()) << hint;
  std::filesystem::remove(browser);
}

}  // namespace
