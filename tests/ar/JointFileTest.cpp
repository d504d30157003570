/*
 * Checks joint recordings as text in both directions: ParseJointFile turns lines into frames, and
 * AppendJointLine writes them. A line needs 47 fields, two leading ones and then an x y z triple
 * in millimetres per joint, and z changes sign on the way to camera space. Most tests build their
 * input from Line, whose values show which field reached which joint, and the last one parses back
 * what it wrote.
 */
#include <gtest/gtest.h>

#include <string>

#include "ar/JointFile.h"

namespace {

// A line of `fields` fields; field i holds 1000 * i, so joint j's triple is
// fields 2+3j .. 4+3j.
std::string Line(int fields) {
  std::string s;
  for (int i = 0; i < fields; ++i) {
    if (i) s += ' ';
    s += std::to_string(1000 * i);
  }
  return s;
}

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f);
}

TEST(JointFile, ReadsMillimetresIntoCameraSpaceMetres) {
  // Cutting Line(5) off the front leaves " 5000 ...", so the five fields written here replace
  // fields 0 to 4 and the total stays 47.
  const auto parsed = ar::ParseJointFile("0 0 1000 2000 3000" + Line(47).substr(Line(5).size()) + "\n");
  ASSERT_EQ(parsed.frames.size(), 1u);
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.frames[0][0], glm::vec3(1.0f, 2.0f, -3.0f));  // Head_Top
  ExpectNear(parsed.frames[0][14], {44.0f, 45.0f, -46.0f});  // Body_Center: fields 44..46
}

TEST(JointFile, ReadsEveryLineInOrderAndIgnoresExtraFields) {
  const std::string text = Line(47) + "\n" + Line(60) + "\n" + Line(47);  // no final line feed
  const auto parsed = ar::ParseJointFile(text);
  EXPECT_EQ(parsed.frames.size(), 3u);
  // Line numbers count from 1, so 0 means that no line stopped the load.
  EXPECT_EQ(parsed.stoppedAtLine, 0u);
  ExpectNear(parsed.frames[1][14], {44.0f, 45.0f, -46.0f});
}

TEST(JointFile, BadLineEndsLoadingThereKeepingEarlierFrames) {
  struct Case {
    const char* name;
    std::string bad;
  };
  std::string withNan = Line(47);
  // Field 5 is joint 1's x; the spaces around it keep the search from matching inside 15000.
  withNan.replace(withNan.find(" 5000 "), 6, " nan ");
  std::string withInf = Line(47);
  withInf.replace(withInf.find(" 5000 "), 6, " inf ");
  std::string withWord = Line(47);
  withWord.replace(withWord.find(" 5000 "), 6, " 5.0x ");
  std::string withComma = Line(47);
  withComma.replace(withComma.find(" 5000 "), 6, " 5,0 ");
  std::string doubleSpace = Line(47);
  // The second space makes an empty field, which must fail although enough fields remain.
  doubleSpace.replace(doubleSpace.find(" 5000 "), 6, " 5000  ");
  std::string huge = Line(47);
  huge.replace(huge.find(" 5000 "), 6, " 1e999 ");
  std::string badIndex = "x" + Line(47).substr(1);
  const std::vector<Case> cases = {
      {"46 fields", Line(46)},  {"nan", withNan},      {"inf", withInf},  {"word", withWord},
      {"comma", withComma},     {"empty field", doubleSpace}, {"out of range", huge},
      {"bad field 0", badIndex}, {"empty line", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good fourth line shows that loading stops at the bad one: skipping it would give 3
    // frames.
    const auto parsed = ar::ParseJointFile(Line(47) + "\n" + Line(47) + "\n" + c.bad + "\n" + Line(47) + "\n");
    EXPECT_EQ(parsed.frames.size(), 2u);
    EXPECT_EQ(parsed.stoppedAtLine, 3u);
    EXPECT_NE(parsed.error.find("line 3"), std::string::npos) << parsed.error;
  }
}

TEST(JointFile, FinalLineFeedAndCarriageReturnsAreLineBreaks) {
  EXPECT_EQ(ar::ParseJointFile(Line(47) + "\n" + Line(47) + "\n").frames.size(), 2u);
  const auto crlf = ar::ParseJointFile(Line(47) + "\r\n" + Line(47) + "\r\n");
  EXPECT_EQ(crlf.frames.size(), 2u);
  EXPECT_TRUE(crlf.error.empty());
  EXPECT_TRUE(ar::ParseJointFile("").frames.empty());
}

TEST(JointFile, WrittenLinesReadBackToTheTenthOfAMillimetre) {
  ar::JointFrame frame{};
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = {0.1234f * static_cast<float>(i) - 0.5f, 1.5f - 0.1f * static_cast<float>(i), -2.2f - 0.00004f};
  std::string text;
  ar::AppendJointLine(text, 0, 0.0, frame);
  ar::AppendJointLine(text, 1, 1.0 / 60.0, frame);
  EXPECT_EQ(text.substr(0, 5), "0 0 -");
  EXPECT_EQ(text.find("-0.0 "), std::string::npos);
  // The second field is the time in whole milliseconds: 1/60 s is 16.67 ms, written as 17.
  EXPECT_NE(text.find("\n1 17 "), std::string::npos);
  const auto parsed = ar::ParseJointFile(text);
  ASSERT_EQ(parsed.frames.size(), 2u);
  // Rounding to 0.1 mm moves a value by at most 0.00005 m, so z = -2.20004 may return as -2.2; the
  // rest of the tolerance is for float error.
  for (std::size_t i = 0; i < frame.size(); ++i)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(parsed.frames[1][i][a], frame[i][a], 0.00006f);
}

}  // namespace
