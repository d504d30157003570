// What the camera page may send: good poses, nobody, and every kind of bad
// message, none of which may reach the game as a body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "ar/camera/PageMessage.h"

namespace {

using ar::camera::PageMessage;
using ar::camera::ParsePageMessage;
using nlohmann::json;

// A valid message that tests then damage. The arrays are flat: landmark i has its image x, y from
// 2i, its world x, y, z from 3i and its visibility at i. Image and world x and y rise with i, so a
// wrong stride would show.
json Pose() {
  json m = {{"type", "pose"}, {"frame", 7}, {"age", 42.5}, {"w", 640}, {"h", 480}, {"person", true}};
  json image = json::array(), world = json::array(), vis = json::array();
  for (int i = 0; i < ar::kPoseLandmarkCount; ++i) {
    image.push_back(0.4 + 0.01 * i);
    image.push_back(0.2 + 0.015 * i);
    world.push_back(0.01 * i);
    world.push_back(-0.5 + 0.03 * i);
    world.push_back(0.0);
    vis.push_back(0.9);
  }
  m["image"] = image;
  m["world"] = world;
  m["vis"] = vis;
  return m;
}

TEST(PageMessage, APoseIsRead) {
  const PageMessage m = ParsePageMessage(Pose().dump());
  ASSERT_EQ(m.kind, PageMessage::Kind::Pose) << m.text;
  // The frame number is given twice, on the message and in the pose.
  EXPECT_EQ(m.frame, 7u);
  EXPECT_EQ(m.pose.number, 7u);
  EXPECT_DOUBLE_EQ(m.ageMs, 42.5);
  EXPECT_FLOAT_EQ(m.pose.aspect, 4.0f / 3.0f);
  EXPECT_TRUE(m.pose.person);
  const ar::PoseLandmark& wrist = m.pose.landmarks[ar::landmark::kRightWrist];
  EXPECT_TRUE(wrist.present);
  // The right wrist is landmark 16: 0.4 + 0.01 * 16 = 0.56, and below -0.5 + 0.03 * 16 = -0.02.
  EXPECT_FLOAT_EQ(wrist.image.x, 0.56f);
  EXPECT_FLOAT_EQ(wrist.world.y, -0.02f);
  EXPECT_FLOAT_EQ(wrist.visibility, 0.9f);

  // Without a person the three arrays may be left out, and so may age; the message is still a
  // Pose, not Bad.
  json nobody = {{"type", "pose"}, {"frame", 8}, {"w", 640}, {"h", 480}, {"person", false}};
  const PageMessage n = ParsePageMessage(nobody.dump());
  EXPECT_EQ(n.kind, PageMessage::Kind::Pose);
  EXPECT_FALSE(n.pose.person);

  EXPECT_EQ(ParsePageMessage(R"({"type":"ready"})").kind, PageMessage::Kind::Ready);
  const PageMessage e = ParsePageMessage(R"({"type":"error","what":"camera","text":"NotFoundError: Requested device not found"})");
  EXPECT_EQ(e.kind, PageMessage::Kind::Error);
  EXPECT_EQ(e.what, "camera");
  EXPECT_EQ(e.text, "NotFoundError: Requested device not found");
}

// Landmarks the page could not give (JSON has no NaN: the page's NaN
// arrives as null), absurd numbers and short arrays are absent landmarks;
// the rest of the pose stays.
TEST(PageMessage, BadLandmarksAreAbsent) {
  json m = Pose();
  // Each of these lines spoils one value of one landmark, in its own way, and that alone must drop
  // the whole landmark. Here it is the right wrist's image x.
  m["image"][2 * ar::landmark::kRightWrist] = nullptr;
  // The left wrist's world z. 1e30 is finite and fits a float, so a check for NaN and infinity
  // alone would let it through.
  m["world"][3 * ar::landmark::kLeftWrist + 2] = 1e30;
  m["vis"][ar::landmark::kRightElbow] = "high";
  m["world"][3 * ar::landmark::kLeftElbow] = true;
  // Taken from the end so that the other visibilities keep their index.
  m["vis"].erase(m["vis"].size() - 1);  // the last landmark has no visibility
  const PageMessage p = ParsePageMessage(m.dump());
  ASSERT_EQ(p.kind, PageMessage::Kind::Pose) << p.text;
  for (int i : {ar::landmark::kRightWrist, ar::landmark::kLeftWrist, ar::landmark::kRightElbow,
                ar::landmark::kLeftElbow, ar::kPoseLandmarkCount - 1})
    EXPECT_FALSE(p.pose.landmarks[static_cast<std::size_t>(i)].present) << i;
  // An unspoiled landmark in the same message is still read.
  EXPECT_TRUE(p.pose.landmarks[ar::landmark::kLeftShoulder].present);

  json loud = Pose();
  loud["vis"][0] = 7.0;  // visibilities are clamped to 0..1
  loud["vis"][1] = -1.0;
  const PageMessage l = ParsePageMessage(loud.dump());
  EXPECT_FLOAT_EQ(l.pose.landmarks[0].visibility, 1.0f);
  EXPECT_FLOAT_EQ(l.pose.landmarks[1].visibility, 0.0f);
}

TEST(PageMessage, MalformedAndOversizedMessagesAreRefused) {
  json noSize = Pose();
  noSize.erase("w");
  json zeroSize = Pose();
  // The aspect is w / h, so a height of 0 would give no usable one.
  zeroSize["h"] = 0;
  json noArrays = Pose();
  noArrays["world"] = "none";
  // Each case must come back as Bad instead of throwing. The count constructor puts real NUL bytes
  // into the text, where a literal would end at the first, and the last case nests arrays 10000
  // deep.
  const std::string cases[] = {
      "",
      "{",
      "not json at all",
      "[1,2,3]",
      R"({"type":7})",
      R"({"kind":"pose"})",
      R"({"type":"dance"})",
      noSize.dump(),
      zeroSize.dump(),
      noArrays.dump(),
      std::string(ar::camera::kMaxPageText + 1, ' '),
      "{\"type\":\"pose\"" + std::string(100, '\0') + "}",
      std::string(10000, '[') + std::string(10000, ']'),
  };
  for (const std::string& c : cases) {
    const PageMessage m = ParsePageMessage(c);
    // substr keeps the failure message short for the very long cases, and accepts the empty one.
    EXPECT_EQ(m.kind, PageMessage::Kind::Bad) << c.substr(0, 60);
    // Every refusal has to carry a reason.
    EXPECT_FALSE(m.text.empty());
  }
  // An error's own words are cut short.
  const PageMessage e = ParsePageMessage(json{{"type", "error"}, {"text", std::string(5000, 'x')}}.dump());
  // The message has no "what" and still counts as an error; its 5000 characters come back as 200.
  EXPECT_EQ(e.kind, PageMessage::Kind::Error);
  EXPECT_EQ(e.text.size(), 200u);
}

}  // namespace
