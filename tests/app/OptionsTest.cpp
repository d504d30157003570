#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, ReadsEveryOption) {
  const auto r = app::ParseOptions({"--scene", "DartsGame", "--frames", "10", "--fps", "30", "--language", "ru",
                                    "--seed", "7", "--data", "/tmp/d", "--headless"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, "DartsGame");
  EXPECT_EQ(r.options.frames, 10);
  EXPECT_EQ(r.options.fps, 30.0f);
  EXPECT_EQ(r.options.language, "ru");
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
}

TEST(Options, RejectsWhatItCannotUse) {
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--frames", "-1"}, {"--frames", "x"}, {"--frames"}, {"--fps", "0"}, {"--bogus"}, {"--seed", "-3"}}) {
    EXPECT_NE(app::ParseOptions(args).error, "") << args[0];
  }
}

}  // namespace
