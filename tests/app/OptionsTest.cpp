/*
 * Tests the command-line parser, the screenshot names and the frame-time statistics. ParseOptions
 * returns the options together with an error text, and an empty text means the line was accepted.
 * The tests share no state and open no world, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "app/FrameTimes.h"
#include "app/Options.h"

namespace {

TEST(Options, ReadsEveryOption) {
  const auto r = app::ParseOptions({"--scene", "DartsGame", "--frames", "10", "--fps", "30", "--language", "ru",
                                    "--seed", "7", "--data", "/tmp/d", "--headless", "--matches", "2"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, "DartsGame");
  EXPECT_EQ(r.options.frames, 10);
  EXPECT_EQ(r.options.fps, 30.0f);
  EXPECT_EQ(r.options.language, "ru");
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.mode, app::Mode::Headless);
  EXPECT_EQ(r.options.matches, 2);
}

TEST(Options, TheWindowIsTheDefaultAndOffscreenRendersToAScreenshot) {
  const auto plain = app::ParseOptions({});
  EXPECT_EQ(plain.options.mode, app::Mode::Window);
  EXPECT_EQ(plain.options.scene, "Splash");  // the logo first; --start goes straight to the game
  // --start alone changes the scene from the splash screen to the game.
  EXPECT_EQ(app::ParseOptions({"--start", "two"}).options.scene, "DartsGame");
  EXPECT_FALSE(plain.options.stats);
  EXPECT_FALSE(plain.options.fullscreen);
  EXPECT_EQ(plain.options.screenshot, "");

  const auto r = app::ParseOptions({"--offscreen", "--frames", "3", "--screenshot", "out.png", "--stats"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.mode, app::Mode::Offscreen);
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_TRUE(r.options.stats);
  EXPECT_TRUE(app::ParseOptions({"--fullscreen"}).options.fullscreen);
  EXPECT_EQ(plain.options.msaa, -1);  // chosen by the renderer found
  EXPECT_EQ(app::ParseOptions({"--msaa", "4"}).options.msaa, 4);

  EXPECT_EQ(app::ParseOptions({"--screenshot", "w.png"}).options.mode, app::Mode::Window);  // implies nothing else
}

TEST(Options, RejectsWhatItCannotUse) {
  // Each row must be refused: missing or unusable values, unknown options, and options that
  // exclude each other. --matches needs --headless and at least 1. An msaa of -1 is refused when
  // typed, although it is the default that marks the option as not given.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--frames", "-1"}, {"--frames", "x"}, {"--frames"}, {"--fps", "0"}, {"--bogus"}, {"--seed", "-3"},
           {"--msaa", "-1"}, {"--msaa", "17"}, {"--screenshot"}, {"--screenshot", ""}, {"--headless", "--offscreen"}, {"--headless", "--screenshot", "a.png"},
           {"--headless", "--matches", "0"}, {"--matches", "1"}}) {
    // A failure prints just the first word of the row, so rows that begin with the same option
    // look alike.
    EXPECT_NE(app::ParseOptions(args).error, "") << args[0];
  }
  // A language the game lacks once fell back to English without a word.
  EXPECT_EQ(app::ParseOptions({"--language", "xx"}).error,
            "--language xx: the game has no such language; it plays in en (English), ru (Russian), zh_CN (Chinese, "
            "simplified) and zh_TW (Chinese, traditional)");
  EXPECT_NE(app::ParseOptions({"--language", "de"}).error, "");
  // Besides the exact codes, a bare zh, a language's English name and a system locale with region
  // and encoding are accepted.
  for (std::string_view ok : {"en", "ru", "zh_CN", "zh_TW", "zh", "English", "ru_RU.UTF-8"})
    EXPECT_EQ(app::ParseOptions({"--language", ok}).error, "") << ok;
}

TEST(FrameTimes, MedianAndPercentileByNearestRank) {
  app::FrameTimes times;
  // With no samples the median is 0 rather than an error.
  EXPECT_EQ(times.Median(), 0.0);
  for (int i = 100; i >= 1; --i) times.Add(i / 1000.0);  // 1..100 ms, in any order
  // Nearest rank picks a real sample and does not average: of 100 samples the median is the 50th,
  // 50 ms and not 50.5. The 99th percentile is the 99th sample, and 0.0 gives the smallest.
  EXPECT_DOUBLE_EQ(times.Median(), 0.050);
  EXPECT_DOUBLE_EQ(times.Percentile(0.99), 0.099);
  EXPECT_DOUBLE_EQ(times.Percentile(1.0), 0.100);
  EXPECT_DOUBLE_EQ(times.Percentile(0.0), 0.001);
  EXPECT_NE(times.Summary().find("frames: 100, frame time median 50.00 ms, 99th percentile 99.00 ms"), std::string::npos)
      << times.Summary();
}

TEST(Options, TheWindowSizeIsWidthByHeight) {
  const auto r = app::ParseOptions({"--size", "720x1280"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.width, 720);
  EXPECT_EQ(r.options.height, 1280);
  // Refused are a lone number, a missing width or height, a width of zero, one that is too large,
  // and letters inside a number.
  for (auto bad : {"720", "x1280", "0x10", "720x", "99999x10", "7a0x10"})
    EXPECT_NE(app::ParseOptions({"--size", bad}).error, "") << bad;
}

TEST(Options, ScreenshotsAtGameTimesAreNamedByTheirTime) {
  const auto r = app::ParseOptions({"--offscreen", "--screenshot", "out/shot.png", "--screenshot-at", "1,3,8.5"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshotAt, (std::vector<float>{1.0f, 3.0f, 8.5f}));
  // The time goes between the name and its extension, or at the end when there is none; whole
  // seconds lose their decimals, so 3.0 becomes "-3".
  EXPECT_EQ(app::ScreenshotName("out/shot.png", 8.5f), "out/shot-8.5.png");
  EXPECT_EQ(app::ScreenshotName("shot", 3.0f), "shot-3");
  // One bad entry refuses the whole list: an empty one, a trailing comma, a negative time or a
  // word.
  for (auto bad : {"", "1,,2", "1,", "-1", "x"})
    EXPECT_NE(app::ParseOptions({"--screenshot", "a.png", "--screenshot-at", bad}).error, "") << bad;
  EXPECT_NE(app::ParseOptions({"--screenshot-at", "1"}).error, "");  // no name for the pictures
}

}  // namespace
