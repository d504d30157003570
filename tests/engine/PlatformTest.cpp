// Resources, input state, language, random numbers and math helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace {

using engine::Key;
using engine::TouchPhase;

TEST(Resources, PathsMustStayInsideTheDataFolder) {
  struct Case {
    const char* path;
    bool safe;
  };
  // Refused are the empty path, absolute and drive paths, backslashes, and empty, "." or ".."
  // segments; the slash at the end of "a/" leaves an empty last segment. The failing path is
  // printed, since all rows share one expectation.
  for (const Case& c : {Case{"Audio/NumberLoud/60", true}, Case{"Data/joint_xyz", true}, Case{"a", true},
                        Case{"", false}, Case{"/etc/passwd", false}, Case{"../x", false}, Case{"a/../../x", false},
                        Case{"a/./b", false}, Case{"a//b", false}, Case{"a\\b", false}, Case{"C:x", false},
                        Case{"a/", false}}) {
    EXPECT_EQ(engine::Resources::IsSafePath(c.path), c.safe) << c.path;
  }
}

// Each test gets a fresh tree. Only root/data is handed to Resources, and outside.txt lies beside
// it, reachable only by climbing out or through a link.
class ResourceFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // folders.
    root = std::filesystem::temp_directory_path() / ("darts-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data" / "Data");
    // The unnamed stream closes at the end of the statement, so the text is on disk before a test
    // reads it.
    std::ofstream(root / "data" / "Data" / "hello.txt") << "hello";
    std::ofstream(root / "outside.txt") << "secret";
    std::filesystem::create_symlink(root / "outside.txt", root / "data" / "Data" / "link.txt");
    std::filesystem::create_directory_symlink(root, root / "data" / "Out");  // a linked folder leading out
  }
  // remove_all deletes symbolic links without following them, so the Out link back to root causes
  // no endless walk.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(ResourceFolder, LoadsTextRefusesEscapesAndMissesAreNone) {
  engine::LogCapture log;
  engine::Resources res(root / "data");
  // The name is given without its extension; the file on disk is hello.txt.
  EXPECT_EQ(res.LoadText("Data/hello"), "hello");
  EXPECT_EQ(res.LoadText("Data/missing"), std::nullopt);
  // A missing file is an ordinary answer, not an error, so nothing is logged up to here.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(res.LoadText("../outside"), std::nullopt);
  EXPECT_EQ(res.LoadText("Data/link"), std::nullopt);  // a link out of the folder
  EXPECT_EQ(res.LoadText("Out/outside"), std::nullopt);  // a plain file in a folder linked out of it
  EXPECT_EQ(res.LoadText("Data/hello"), "hello");
  // One line for each of the three refusals; the two good loads and the plain miss add none.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

TEST(InputState, KeysArePressedHeldAndReleasedOnce) {
  engine::InputState in;
  in.KeyDown(Key::K);
  EXPECT_TRUE(in.GetKeyDown(Key::K));
  EXPECT_TRUE(in.GetKey(Key::K));
  // A new frame clears the pressed and released edges but keeps the held state.
  in.BeginFrame();
  in.KeyDown(Key::K);  // key repeat
  EXPECT_FALSE(in.GetKeyDown(Key::K));
  EXPECT_TRUE(in.GetKey(Key::K));
  in.KeyUp(Key::K);
  EXPECT_TRUE(in.GetKeyUp(Key::K));
  EXPECT_FALSE(in.GetKey(Key::K));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyUp(Key::K));
}

TEST(InputState, MouseActsAsATouchThroughItsPhases) {
  engine::InputState in;
  in.MouseMove({5, 5});  // no button: no touch
  EXPECT_EQ(in.touchCount(), 0u);
  in.MouseDown({10, 20});
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, engine::InputState::kMouseFinger);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.MouseMove({15, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position less the old: 15 - 10 = 5 across and 20 - 20 = 0 down.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, engine::vec2(5, 0));
  in.BeginFrame();
  in.MouseUp({16, 21});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, engine::vec2(16, 21));
  // An ended touch stays readable for the rest of its frame and is dropped when the next begins.
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0u);
}

TEST(InputState, ATouchThatBeginsAndMovesInOneFrameStaysBegan) {
  engine::InputState in;
  in.TouchDown(3, {1, 1});
  in.TouchMove(3, {2, 2});
  // If the move replaced Began, code that waits for that phase would miss the touch.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.TouchDown(4, {9, 9});
  EXPECT_EQ(in.touchCount(), 2u);
}

TEST(Language, LocaleNamesMapToLanguages) {
  using engine::SystemLanguage;
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // An encoding suffix does not matter, the region or script tag picks the kind of Chinese, and
  // the bare C locale counts as English.
  for (const Case& c : {Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                        Case{"zh_TW", SystemLanguage::ChineseTraditional},
                        Case{"zh-Hant", SystemLanguage::ChineseTraditional}, Case{"zh", SystemLanguage::Chinese},
                        Case{"ru_RU.UTF-8", SystemLanguage::Russian}, Case{"ja_JP", SystemLanguage::Japanese},
                        Case{"en_GB", SystemLanguage::English}, Case{"C.UTF-8", SystemLanguage::English},
                        Case{"Russian", SystemLanguage::Russian}, Case{"xx_YY", SystemLanguage::Unknown}}) {
    EXPECT_EQ(engine::ParseLanguage(c.locale), c.language) << c.locale;
  }
}

TEST(Random, RangesStayInBoundsAndSeedsRepeat) {
  engine::Random a(42), b(42), c(1);
  for (int i = 0; i < 10000; ++i) {
    const float v = c.Range(5.0f, 10.0f);
    ASSERT_GE(v, 5.0f);
    ASSERT_LE(v, 10.0f);
    // The integer range leaves out its upper end, giving 0, 1 or 2, while the float range above
    // may reach it.
    const int k = c.Range(0, 3);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0.0f, 90.0f), b.Range(0.0f, 90.0f));
  // With equal bounds there is no integer to draw, so the bound itself comes back.
  EXPECT_EQ(a.Range(3, 3), 3);
  EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

// The draws are the game's own, not a standard library's: these numbers are
// the same in the desktop build and the browser build.
TEST(Random, ASeedDrawsTheSameNumbersOnEveryLibrary) {
  // All draws below come from this one generator in sequence, so adding, removing or reordering
  // one changes every expected value after it.
  engine::Random r(20261224u);
  const int ints[] = {415, 10, 421, 145, 594, 545};
  for (int expected : ints) EXPECT_EQ(r.Range(0, 1000), expected);
  const float floats[] = {-1.53472424f, 2.63569546f, 5.04678631f, -0.0663433075f};
  for (float expected : floats) EXPECT_EQ(r.Range(-2.5f, 7.0f), expected);
  EXPECT_EQ(r.Below(0xffffffffu), 781946100u);
  // Ranges that span most of the integers still land inside.
  for (int i = 0; i < 100; ++i) {
    // The span is 4000000000, more than a 32-bit int can hold, so computing the width in int would
    // overflow.
    const int k = r.Range(-2000000000, 2000000000);
    ASSERT_GE(k, -2000000000);
    ASSERT_LT(k, 2000000000);
  }
}

TEST(Math, AngleTreatsTinyVectorsAsZero) {
  EXPECT_NEAR(engine::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(engine::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
  // The two vectors are parallel, yet the result is 90 and not 0: a vector this short counts as
  // zero, whose dot product of 0 gives acos(0) = 90 degrees.
  EXPECT_NEAR(engine::Angle({0.000001f, 0, 0}, {1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(engine::AngleDouble({0, 0, 0}, {0, 0, 1}), 90.0, 1e-9);
}

TEST(Math, LookRotationAndEulerAnglesAgree) {
  const engine::quat q = engine::LookRotation({1, 0, 0});
  const engine::vec3 f = q * engine::kForward;
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  const engine::vec3 e = engine::ToEulerDegrees(engine::EulerDegrees({7.0f, 30.0f, 80.0f}));
  EXPECT_NEAR(e.x, 7.0f, 1e-3f);
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
  EXPECT_NEAR(e.z, 80.0f, 1e-3f);
  // A forward parallel to up still gives a proper rotation.
  const engine::vec3 up = engine::LookRotation({0, 1, 0}) * engine::kForward;
  // The cross product of parallel vectors is zero, and normalising it would give NaN, which fails
  // this check.
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

}  // namespace
