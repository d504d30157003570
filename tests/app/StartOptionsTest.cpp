// --start and --body: read from the command line, and what they do to the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/DemoPlayer.h"
#include "ar/JointFile.h"

#include "app/GameWorld.h"
#include "app/Options.h"
#include "input/ARInputController.h"
#include "match/MatchFixture.h"
#include "play/PlayerController.h"

namespace {

// The mode words become numbers: single is 0, two is 1, and -1 means that --start was not given.
TEST(StartOptions, ReadsTheModeAndTheBody) {
  const auto r = app::ParseOptions({"--start", "two", "--body", "demo"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.start, 1);
  EXPECT_EQ(r.options.body, app::BodySource::Demo);
  EXPECT_EQ(app::ParseOptions({"--start", "single"}).options.start, 0);
  EXPECT_EQ(app::ParseOptions({"--body", "recording"}).options.body, app::BodySource::Recording);
  const auto plain = app::ParseOptions({});
  EXPECT_EQ(plain.options.start, -1);
  EXPECT_EQ(plain.options.body, app::BodySource::None);
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--start"}, {"--start", "three"}, {"--body"}, {"--body", "ghost"}})
    EXPECT_NE(app::ParseOptions(args).error, "") << args[0];
}

// The game scene opened as darts opens it: after the first frame the match
// is in play, with the demo performer in front of the camera.
TEST(StartOptions, StartAndDemoPutAPlayerInPlay) {
  test::ResetGameClassState();
  // Both bodies go through the same steps, each in a world of its own.
  for (app::BodySource body : {app::BodySource::Demo, app::BodySource::Recording}) {
    app::Options options;
    // 1 is the two-player mode, which IsPlayingTwo confirms below.
    options.start = 1;
    options.body = body;
    std::string error;
    auto world = app::OpenWorld(options, 1280, 720, error);
    ASSERT_NE(world, nullptr) << error;
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
    ASSERT_NE(PlayerController::Instance(), nullptr);
    EXPECT_TRUE(PlayerController::Instance()->IsPlayingTwo());
    // The world goes before the static state is reset, so the second round starts without the
    // first one's PlayerController.
    world.reset();
    test::ResetGameClassState();
  }
}

TEST(StartOptions, ASceneWithoutAMatchStaysAsItIs) {
  test::ResetGameClassState();
  // Declared before the world is opened, so messages from the opening are caught too.
  engine::LogCapture log;
  app::Options options;
  options.scene = "Empty";
  options.start = 0;
  options.body = app::BodySource::Demo;
  std::string error;
  auto world = app::OpenWorld(options, 1280, 720, error);
  ASSERT_NE(world, nullptr) << error;
  // The log is read after two frames, so it does not matter whether the opening or a frame writes
  // the messages.
  world->Step(1.0f / 60.0f);
  world->Step(1.0f / 60.0f);
  // Each option reports its own missing controller; one message does not replace the other.
  EXPECT_TRUE(log.ContainsPrefix("darts: --start needs a scene with a match controller"));
  EXPECT_TRUE(log.ContainsPrefix("darts: --body needs a scene with an input controller"));
  world.reset();
  test::ResetGameClassState();
}

// A recording with a bad line once played the lines before it and said nothing.
TEST(StartOptions, ARecordingWithABadLineSaysWhichLine) {
  test::ResetGameClassState();
  // The process id in the name keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("darts_joints_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Data");
  std::string text;
  ar::JointFrame frame{};
  ar::AppendJointLine(text, 0, 0.0, frame);
  ar::AppendJointLine(text, 1, 0.033, frame);
  text += "2 66 1 2 nan\n";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // world reads it.
  std::ofstream(dir / "Data" / "joint_xyz.txt") << text;
  {
    // The log and the world live in this inner block, so both are gone before the folder is
    // removed.
    engine::LogCapture log;
    engine::WorldConfig config;
    config.dataDir = dir;
    engine::World world(config);
    // The body connects through an input controller, so this otherwise empty world needs one.
    world.CreateObject("Input").Add<ARInputController>();
    // Connecting still succeeds, because the two lines before the bad one can be played.
    EXPECT_TRUE(app::ConnectBody(world, app::BodySource::Recording));
    // The count must be exactly 1: the bad line is reported, and not repeated.
    EXPECT_EQ(log.Count("darts: --body recording: Data/joint_xyz: line 3: field 4 \"nan\" is not a number; only the "
                        "lines before it play"),
              1)
        << (log.Lines().empty() ? std::string() : log.Lines().back().text);
  }
  std::filesystem::remove_all(dir);
  test::ResetGameClassState();
}

}  // namespace
