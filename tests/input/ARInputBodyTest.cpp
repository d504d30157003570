// One body's input: joint arrays from the tracker, the torso frame, the
// smoothed hand cursor and speeds, the fire test, where the player stands,
// recorded playback and the gesture bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "InputFixture.h"
#include "engine/Log.h"
#include "match/GameMain.h"
#include "play/DartGameConfig.h"

namespace {

using engine::vec3;
using J = SkeletonPointName;
using test::Person;
using test::Standing;

// Turns a joint name into its place in the body's joint arrays, so the enum's numeric order has to
// be the array order.
constexpr std::size_t Slot(J j) { return static_cast<std::size_t>(j); }

// Hands back the sample inside the map, so writing through the pointer edits the map itself. The
// tests make such edits before passing the map to SetPeople.
ar::JointSample* Joint(ar::SkeletonMap& map, J j) { return map.find(j); }

class ARInputBodyTest : public test::InputFixture {
 protected:
  // One person standing at `centre`, tracked from the next frame on.
  void Stand(vec3 centre) { SetPeople({Person(1, Standing(centre))}); }
};

// An erased joint differs from an invalid one. The arrays keep its last position and its true
// flag, while IsJointTracked and GetJointPosition answer for the current frame with false and
// zero.
TEST_F(ARInputBodyTest, JointsFollowTheTrackerAndMissingOnesKeepTheirLastValue) {
  Stand({0.1f, 0.0f, -2.0f});
  Frames(3);
  ARInputBody& b = Body();
  EXPECT_EQ(b.playerJointsOrigin[Slot(J::Body_Center)], vec3(0.1f, 0.0f, -2.0f));
  EXPECT_TRUE(b.playerJointsTracked[Slot(J::Right_Wrist)]);
  EXPECT_EQ(b.GetActiveHandIndex(), 1);

  // The wrist stops being reported: its entry keeps position and flag.
  const vec3 lastWrist = b.playerJointsOrigin[Slot(J::Right_Wrist)];
  // The whole body moves by 0.1 m while the wrist sample is gone, so an entry that still follows
  // the tracker can be told from one that stands still.
  ar::SkeletonMap moved = Standing({0.2f, 0.0f, -2.0f});
  moved.erase(J::Right_Wrist);
  SetPeople({Person(1, moved)});
  Frames(1);
  EXPECT_EQ(b.playerJointsOrigin[Slot(J::Right_Wrist)], lastWrist);
  EXPECT_TRUE(b.playerJointsTracked[Slot(J::Right_Wrist)]);
  EXPECT_EQ(b.playerJointsOrigin[Slot(J::Body_Center)], vec3(0.2f, 0.0f, -2.0f));
  // The hand choice does not trust the stale array flag: with the wrist missing it drops to -1 in
  // the same frame.
  EXPECT_EQ(b.GetActiveHandIndex(), -1);
  EXPECT_FALSE(b.IsJointTracked(J::Right_Wrist));
  EXPECT_EQ(b.GetJointPosition(J::Right_Wrist), vec3(0.0f));
  EXPECT_EQ(b.GetJointPosition(J::Body_Center), vec3(0.2f, 0.0f, -2.0f));  // camera space
}

// FillJointData is called directly and no frame runs in between, so the arrays show just what one
// call wrote under the chosen session type.
TEST_F(ARInputBodyTest, TwoDModeCopiesImageCoordinatesWithDepth3AndTheTwoDFlags) {
  Frames(2);
  ARInputBody& b = Body();
  ar::SkeletonMap map = Standing({0.0f, 0.0f, -2.0f});
  for (int j = 0; j < kSkeletonLength; ++j) {
    ar::JointSample* s = map.find(ar::JointAt(j));
    // Each joint gets its own x, which would reveal a mix-up of indices: joint 7 gets x 0.07 and,
    // being odd, no 2D validity.
    s->coord2D = vec3(0.01f * static_cast<float>(j), -0.5f, 0.0f);
    s->valid2D = j % 2 == 0;
  }
  controller->SessionType = EARSessionType::e2D;
  b.FillJointData(&map);
  for (int j = 0; j < kSkeletonLength; ++j) {
    // The depth of 0 in the sample is replaced by 3, and the flag comes from valid2D. Exact
    // comparison works because the expected x is computed by the same expression.
    EXPECT_EQ(b.playerJointsOrigin[static_cast<std::size_t>(j)], vec3(0.01f * static_cast<float>(j), -0.5f, 3.0f));
    EXPECT_EQ(b.playerJointsTracked[static_cast<std::size_t>(j)], j % 2 == 0);
  }
  // eNone copies nothing; no map clears every entry.
  controller->SessionType = EARSessionType::eNone;
  // A map that is 5 m off on each axis would show at once if eNone copied it, but entry 0 still
  // holds the values of the 2D pass.
  const ar::SkeletonMap far = Standing({5.0f, 5.0f, 5.0f});
  b.FillJointData(&far);
  EXPECT_EQ(b.playerJointsOrigin[0], vec3(0.0f, -0.5f, 3.0f));
  b.FillJointData(nullptr);
  EXPECT_EQ(b.playerJointsOrigin[0], vec3(0.0f));
  EXPECT_FALSE(b.playerJointsTracked[0]);
}

// In a 3D session two flags matter for one wrist: the joint arrays take the 3D validity, while the
// hand choice and Right_Wrist_Loc also need the 2D one.
TEST_F(ARInputBodyTest, TheTwoDFlagGatesTheHandEvenWithAValidThreeDWrist) {
  ar::SkeletonMap map = Standing({0.0f, 0.0f, -2.0f});
  Joint(map, J::Right_Wrist)->valid2D = false;
  SetPeople({Person(1, map)});
  Frames(3);
  EXPECT_EQ(Body().GetActiveHandIndex(), -1);
  // The location was never filled for a wrist that fails the 2D test, so it still has its zero
  // start value.
  EXPECT_EQ(Body().Right_Wrist_Loc, vec3(0.0f));
  EXPECT_TRUE(Body().playerJointsTracked[Slot(J::Right_Wrist)]);
  // Not 2D-valid: lost tracking, although the body centre is in the normal zone.
  EXPECT_EQ(Body().GetBodyTrackingState(), EBodyTrackingState::eBS_LostTracking);
}

TEST_F(ARInputBodyTest, APausedOrMissingBodyLeavesEverythingAsItWas) {
  Stand({0.0f, 0.0f, -2.0f});
  Frames(4);
  ARInputBody& b = Body();
  ASSERT_EQ(b.GetBodyTrackingState(), EBodyTrackingState::eBS_Normal);
  // These are copies by value, not references, so they hold the state before the pause and can be
  // compared after more frames.
  const auto origin = b.playerJointsOrigin;
  const auto pos = b.playerJointsPos;
  const vec3 cursor = b.RightWristOperateScreenPos;
  const vec3 smoothed = b.RightWristPos_Smoothed;

  // Off the AR platform the controller does not re-choose: the body keeps
  // its engine body, which the tracker now reports as Paused.
  DartGameConfig::Platform = DartPlatform::PC;
  // The paused person stands elsewhere, 0.5 m aside and 1 m nearer, so any update that slipped
  // through would change the arrays.
  SetPeople({Person(1, Standing({0.5f, 0.0f, -1.0f}), ar::EngineTrackingState::Paused)});
  Frames(3);
  // The platform setting is static and shared. It must be back on AR before the next part, where
  // the controller has to poll again and find nobody.
  DartGameConfig::Platform = DartPlatform::AR;
  EXPECT_TRUE(b.HasBody());
  EXPECT_FALSE(b.IsValidTracking());
  EXPECT_EQ(b.playerJointsOrigin, origin);
  EXPECT_EQ(b.playerJointsPos, pos);
  EXPECT_EQ(b.RightWristOperateScreenPos, cursor);
  EXPECT_EQ(b.RightWristPos_Smoothed, smoothed);
  EXPECT_EQ(b.GetActiveHandIndex(), 1);
  EXPECT_EQ(b.GetBodyTrackingState(), EBodyTrackingState::eBS_Normal);

  SetPeople({});  // nobody: the controller takes the engine body away
  Frames(3);
  EXPECT_FALSE(b.HasBody());
  EXPECT_EQ(b.playerJointsOrigin, origin);
  // Losing the engine body does not turn the state into lost tracking here: it is computed in the
  // update, which no longer runs, so the last answer stands.
  EXPECT_EQ(b.GetBodyTrackingState(), EBodyTrackingState::eBS_Normal);
}

TEST_F(ARInputBodyTest, TheSkeletonCameraIsTheMatchCameraElseTheMainOne) {
  Stand({0.0f, 0.0f, -2.0f});
  Frames(3);
  EXPECT_EQ(Body().m_skeletonCamera, camera);
  // A second camera in the same scene. Once CurrentCam points at it, the next frame prefers it to
  // the main camera.
  engine::Camera& matchCam = world.CreateObject("GameCam").Add<engine::Camera>();
  GameMain::CurrentCam = &matchCam;
  Frames(1);
  EXPECT_EQ(Body().m_skeletonCamera, &matchCam);
  // No camera at all: the body is not updated.
  GameMain::CurrentCam = nullptr;
  // With CurrentCam null the main camera would step in, so its object is switched off too. Only
  // then is there no camera left.
  camera->object().SetActive(false);
  const auto origin = Body().playerJointsOrigin;
  Stand({0.3f, 0.0f, -2.0f});
  Frames(2);
  EXPECT_EQ(Body().playerJointsOrigin, origin);
  camera->object().SetActive(true);
  // One frame with a camera is enough to catch up with the person who moved while updates were
  // suspended.
  Frames(1);
  EXPECT_EQ(Body().playerJointsOrigin[Slot(J::Body_Center)], vec3(0.3f, 0.0f, -2.0f));
}

TEST_F(ARInputBodyTest, StanceZonesAndTheirOrder) {
  struct Case {
    vec3 centre;
    EBodyTrackingState state;
  };
  // Positive x is the player's left. Rows three and six break a sideways and a depth rule at once,
  // and the sideways answer wins. Depths of 1.2 and 2.5 still count as normal, while 0.8 and 3.0
  // do not.
  const Case cases[] = {
      {{0.0f, 0.0f, -2.0f}, EBodyTrackingState::eBS_Normal},
      {{0.0f, 0.0f, -0.8f}, EBodyTrackingState::eBS_TooClose},
      {{0.7f, 0.0f, -0.8f}, EBodyTrackingState::eBS_TooLeft},  // sideways rules first
      {{0.0f, 0.0f, -3.0f}, EBodyTrackingState::eBS_TooFar},
      {{-0.6f, 0.0f, -2.0f}, EBodyTrackingState::eBS_Normal},  // on the threshold
      {{-0.61f, 0.0f, -3.0f}, EBodyTrackingState::eBS_TooRight},
      {{0.0f, 0.0f, -1.2f}, EBodyTrackingState::eBS_Normal},
      {{0.0f, 0.0f, -2.5f}, EBodyTrackingState::eBS_Normal},
  };
  Frames(1);  // the controller makes the body
  for (const Case& c : cases) {
    Stand(c.centre);
    // A single frame settles the state, with no memory of the zone before, so the rows can follow
    // each other in any order.
    Frames(1);
    EXPECT_EQ(Body().GetBodyTrackingState(), c.state) << c.centre.x << ", " << c.centre.z;
    EXPECT_EQ(controller->GetBodyTrackingState(), c.state);
  }
  // A body centre that is not 3D-valid: lost tracking.
  ar::SkeletonMap map = Standing({0.0f, 0.0f, -2.0f});
  // The centre is still reported at a normal position. Its 3D flag alone decides that the stance
  // cannot be judged.
  Joint(map, J::Body_Center)->valid3D = false;
  SetPeople({Person(1, map)});
  Frames(1);
  EXPECT_EQ(Body().GetBodyTrackingState(), EBodyTrackingState::eBS_LostTracking);
}

TEST_F(ARInputBodyTest, BadNumbersNeverReachTheArraysOrTheSpeeds) {
  Stand({0.0f, 0.0f, -2.0f});
  Frames(3);
  ARInputBody& b = Body();
  const vec3 lastWrist = b.playerJointsOrigin[Slot(J::Right_Wrist)];
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ar::SkeletonMap map = Standing({0.0f, 0.0f, -2.0f});
  // One bad value per axis: NaN in x, infinity in y, minus infinity in z. Neck and body centre are
  // among them because the torso frame is built from these two, and a bad value there would spread
  // to the transformed joints.
  Joint(map, J::Right_Wrist)->coord3D = vec3(nan, 0.0f, -2.0f);
  Joint(map, J::Neck)->coord3D = vec3(0.0f, inf, -2.0f);
  Joint(map, J::Body_Center)->coord3D = vec3(0.0f, 0.0f, -inf);
  SetPeople({Person(1, map)});
  // Speeds compare a sample with the one before, so a second frame is needed to show that nothing
  // bad was kept from the first.
  Frames(2);
  // A joint with bad numbers loses its flag but keeps its position. A joint missing from the map,
  // by contrast, keeps both.
  EXPECT_FALSE(b.playerJointsTracked[Slot(J::Right_Wrist)]);
  EXPECT_EQ(b.playerJointsOrigin[Slot(J::Right_Wrist)], lastWrist);
  for (const vec3& p : b.playerJointsPos) EXPECT_TRUE(engine::IsFinite(p));
  EXPECT_TRUE(engine::IsFinite(b.RightWristOperateScreenPos));
  EXPECT_TRUE(engine::IsFinite(b.Right_Wrist_MoveSpeed));
  EXPECT_EQ(b.GetBodyTrackingState(), EBodyTrackingState::eBS_LostTracking);
  EXPECT_FALSE(b.IsJointTracked(J::Body_Center));
}

TEST_F(ARInputBodyTest, TheTorsoFrameTurnsWithTheForwardLeanOnly) {
  Frames(2);
  ARInputBody& b = Body();
  // Upright torso: neck 0.5 m straight above the body centre.
  for (std::size_t i = 0; i < 15; ++i) b.playerJointsOrigin[i] = vec3(0.1f * float(i), 1.0f - 0.1f * float(i), -2.0f);
  // These two entries must be written after the loop, which has just filled their slots with other
  // values.
  b.playerJointsOrigin[Slot(J::Body_Center)] = vec3(0.0f, 0.0f, -2.0f);
  b.playerJointsOrigin[Slot(J::Neck)] = vec3(0.0f, 0.5f, -2.0f);
  b.TransformJointWorldToBodyLocal();
  // The upright torso gives a forward of (0, -0.06, 0.5) before normalizing, that is about (0,
  // -0.119, 0.993). The tilt is atan(0.06 / 0.5), the 6.84 degrees checked below.
  const vec3 f = glm::normalize(vec3(0.0f, -0.06f, 0.5f));
  for (std::size_t i = 0; i < 15; ++i) {
    const vec3 p = b.playerJointsOrigin[i];
    // A rotation about the x axis through the camera's origin, with no shift to the body centre.
    // The neck at (0, 0.5, -2) lands near (0, 0.258, -2.045), and x never changes.
    const vec3 expected(p.x, f.z * p.y - f.y * p.z, f.y * p.y + f.z * p.z);
    EXPECT_NEAR(glm::distance(b.playerJointsPos[i], expected), 0.0f, 1e-5f) << i;
  }
  // About 6.8 degrees about the camera's x axis.
  EXPECT_NEAR(engine::Angle(b.transform().forward(), engine::kForward), 6.84f, 0.01f);
  EXPECT_NEAR(glm::distance(b.transform().right(), engine::kRight), 0.0f, 1e-5f);
}

TEST_F(ARInputBodyTest, WindowsHoldSevenSamplesAndTheCursorFollowsTheHand) {
  Frames(2);
  ARInputBody& b = Body();
  // Nobody is tracked in this test, so the camera that the update would set is supplied by hand,
  // as are the joint positions.
  b.m_skeletonCamera = camera;
  b.CenterPos_Center = vec3(-0.2f, 0.3f, -2.0f);
  b.Right_Wrist_Loc = vec3(-0.45f, 0.3f, -2.0f);  // 0.25 m to the player's right, at shoulder height
  // Three calls more than a window holds, to show that the oldest samples are dropped. As the
  // samples are equal, their mean is the wrist position itself.
  for (int i = 0; i < 10; ++i) b._SmoothJointInfo(0.25f);
  EXPECT_EQ(b.m_lastPosList_RightWrist.size(), 7u);
  EXPECT_EQ(b.m_lastPosList_Center.size(), 7u);
  EXPECT_NEAR(glm::distance(b.RightWristPos_Smoothed, b.Right_Wrist_Loc), 0.0f, 1e-6f);
  // vx = 1.05 clamped to 1, vy = 0.4: the right edge, 40 % up the screen.
  EXPECT_NEAR(b.RightWristOperateScreenPos.x, 1280.0f, 1e-3f);
  // Both points tested here fit vx = 0.55 + 2 * d, with d the metres to the player's right, and vy
  // = 0.4 + 2 * h, with h the metres above the shoulder. For d = 0.25 this gives the 1.05 that is
  // clamped.
  EXPECT_NEAR(b.RightWristOperateScreenPos.y, 0.4f * 720.0f, 1e-3f);
  EXPECT_EQ(b.GetActiveHandScreenPos3D(), engine::vec2(b.RightWristOperateScreenPos));
  // The mid-screen point: wrist 2.5 cm to the player's left of and 5 cm above the shoulder.
  b.Right_Wrist_Loc = b.CenterPos_Center + vec3(0.025f, 0.05f, 0.0f);
  // Seven calls replace the whole window. After six, one old sample would remain and pull the mean
  // x by 0.275 / 7, about 4 cm.
  for (int i = 0; i < 7; ++i) b._SmoothJointInfo(0.25f);
  EXPECT_NEAR(b.RightWristOperateScreenPos.x, 640.0f, 0.01f);
  EXPECT_NEAR(b.RightWristOperateScreenPos.y, 360.0f, 0.01f);
}

TEST_F(ARInputBodyTest, SpeedsAreMeasuredPerSecondAndAZeroFrameMeasuresNone) {
  Frames(2);
  ARInputBody& b = Body();
  b.m_posCount = 0;  // no averaging: the sample is the mean
  b.Right_Wrist_Loc = vec3(0.1f, 0.0f, 0.0f);
  // The previous sample is zero, so 0.1 m in 0.5 s gives 0.2 m/s.
  b._SmoothJointInfo(0.5f);
  EXPECT_NEAR(glm::distance(b.Right_Wrist_MoveSpeed, vec3(0.2f, 0.0f, 0.0f)), 0.0f, 1e-6f);  // from zero
  b.Right_Wrist_Loc = vec3(0.3f, 0.0f, 0.0f);
  b.RightElboPos = vec3(0.0f, 0.1f, 0.0f);
  // The wrist has moved 0.2 m and the elbow 0.1 m in no time. Dividing would give infinity or NaN,
  // so the last speed is kept, yet the new position is still stored as the previous sample.
  b._SmoothJointInfo(0.0f);
  EXPECT_TRUE(engine::IsFinite(b.Right_Wrist_MoveSpeed));
  EXPECT_TRUE(engine::IsFinite(b.Right_Elbow_Speed));
  EXPECT_NEAR(glm::distance(b.Right_Wrist_MoveSpeed, vec3(0.2f, 0.0f, 0.0f)), 0.0f, 1e-6f);
  b.Right_Wrist_Loc = vec3(0.4f, 0.0f, 0.0f);
  b._SmoothJointInfo(0.25f);  // measured against the sample of the zero frame
  // (0.4 - 0.3) / 0.25 = 0.4. Measured against the sample before the zero frame it would have been
  // 1.2.
  EXPECT_NEAR(glm::distance(b.Right_Wrist_MoveSpeed, vec3(0.4f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(ARInputBodyTest, FireTestComparesTheRelativeWristSpeedInDoublePrecision) {
  Frames(2);
  ARInputBody& b = Body();
  struct Case {
    vec3 wrist, elbow;
    int hand;
    bool fire;
  };
  // With x at 0.3, going from 0.26 to 0.27 in y flips the answer. Row three has the same
  // difference to its elbow as row one. The comparison is signed, so large negative speeds pass,
  // and hand -1 gives false.
  const Case cases[] = {
      {{0.3f, 0.26f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1, true},
      {{0.3f, 0.27f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1, false},
      {{1.3f, 1.26f, 5.0f}, {1.0f, 1.0f, 0.0f}, 1, true},  // relative to the elbow; z does not count
      {{-3.0f, -3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1, true},
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -1, false},
  };
  for (const Case& c : cases) {
    b.Right_Wrist_MoveSpeed = c.wrist;
    b.Right_Elbow_Speed = c.elbow;
    b.ActiveHandIndex = c.hand;
    EXPECT_EQ(b.IsFireDart3D(), c.fire) << c.wrist.x << ", " << c.wrist.y;
  }
}

// ------------------------------------------------------------------ playback

class ARInputBodyPlayback : public test::InputFixture {
 protected:
  // A data folder of this test's own holding Data/joint_xyz.txt.
  std::filesystem::path WriteJointFile(const std::string& text) {
    // The folder is named after the running test, so tests running side by side do not overwrite
    // each other's file. Calls within one test reuse it and replace the text.
    dir = std::filesystem::temp_directory_path() /
          ("darts_input_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir / "Data");
    // Binary mode keeps the line feeds as written on platforms that translate them. The temporary
    // stream is closed at the end of the statement, so the file is complete before a loader opens
    // it.
    std::ofstream(dir / "Data" / "joint_xyz.txt", std::ios::binary) << text;
    return dir;
  }
  ~ARInputBodyPlayback() override {
    // A test that never wrote a file leaves the path empty, and then there is nothing to remove.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  static std::string Line(float headX, float headY, float headZ, int fields = 47) {
    // A full line has 47 fields: two leading ones and 15 joints of three. Values are in
    // millimetres, and loading negates z, so a head of 1000 2000 3000 becomes (1, 2, -3).
    std::string s = "0 0 " + std::to_string(headX) + " " + std::to_string(headY) + " " + std::to_string(headZ);
    // Joint k starts at field 2 + 3k, so field 45 is the y of joint 14, the last one.
    for (int f = 5; f < fields; ++f) s += f == 5 + 3 * 13 + 1 ? " 500" : " 10";  // Body_Center y 0.5 m
    return s + "\n";
  }
  // The line with its field 2 (Head_Top x) replaced by `token`.
  static std::string WithHeadX(std::string line, const std::string& token) {
    // The leading "0 0 " takes four characters, so field 2 runs from index 4 to the next space.
    return line.replace(4, line.find(' ', 4) - 4, token);
  }
  std::filesystem::path dir;
};

TEST_F(ARInputBodyPlayback, LoadsUntilTheFirstBadLineAndPlaysEachFrameOnce) {
  // The fourth line is bad and the fifth is good again. Exactly three frames must load, since
  // reading stops there instead of skipping the line.
  const std::string text = Line(1000, 2000, 3000) + Line(1, 2, 3) + Line(4, 5, 6) + WithHeadX(Line(7, 8, 9), "nan") + Line(7, 8, 9);
  engine::World other(engine::WorldConfig{WriteJointFile(text), &clock});
  SingletonMono<ARInputController>::ResetClassState();
  ARInputBody& b = other.CreateObject("body").Add<ARInputBody>();
  engine::LogCapture log;
  b.LoadOfflineInputData();
  ASSERT_TRUE(b.InputAssets);
  ASSERT_EQ(b.InputDatas.size(), 3u);
  EXPECT_TRUE(log.ContainsPrefix("Joint file \"Data/joint_xyz\": line 4"));
  EXPECT_EQ(b.InputDatas[0][0], vec3(1.0f, 2.0f, -3.0f));

  // TestDataIndex is the frame to play next. Each step plays one, and the step that plays the last
  // one also clears StartSimData and sets the index back to 0.
  b.StartTestData();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(b.StartSimData);
    other.Step(0.25f);
    for (bool tracked : b.playerJointsTracked) EXPECT_TRUE(tracked);
    EXPECT_EQ(b.playerJointsOrigin[0], b.InputDatas[static_cast<std::size_t>(frame)][0]);
  }
  EXPECT_FALSE(b.StartSimData);
  EXPECT_EQ(b.TestDataIndex, 0);
  const auto last = b.playerJointsOrigin;
  other.Step(0.25f);
  EXPECT_EQ(b.playerJointsOrigin, last);  // does not loop
  b.StartTestData();
  other.Step(0.25f);
  EXPECT_EQ(b.playerJointsOrigin[0], vec3(1.0f, 2.0f, -3.0f));
  EXPECT_EQ(b.TestDataIndex, 1);
}

TEST_F(ARInputBodyPlayback, ShortLinesInfinityAndATrailingLineFeed) {
  struct Case {
    std::string text;
    std::size_t frames;
  };
  // A line feed at the end of the text adds no empty line, but an empty line in the middle stops
  // the loading. So does the short line in row two, whose good successor is not counted.
  const Case cases[] = {
      {Line(1, 2, 3) + Line(1, 2, 3), 2},                        // ends with a line feed: every line
      {Line(1, 2, 3) + Line(1, 2, 3, 46) + Line(1, 2, 3), 1},    // 46 fields
      {Line(1, 2, 3, 50), 1},                                    // later fields are ignored
      {WithHeadX(Line(1, 2, 3), "inf"), 0},
      {Line(1, 2, 3) + "\n" + Line(1, 2, 3), 1},                 // an empty line ends it
      {"", 0},
  };
  for (const Case& c : cases) {
    // A new world and body for each row, so frames loaded from an earlier text cannot add to the
    // count.
    engine::World other(engine::WorldConfig{WriteJointFile(c.text), &clock});
    ARInputBody& b = other.CreateObject("body").Add<ARInputBody>();
    b.LoadOfflineInputData();
    EXPECT_EQ(b.InputDatas.size(), c.frames) << c.text.substr(0, 40);
  }
}

TEST_F(ARInputBodyPlayback, AMissingFileLoadsNothingAndPlaybackReturnsToIdle) {
  Frames(2);
  ARInputBody& b = Body();
  b.LoadOfflineInputData("Data/no_such_joints");
  EXPECT_FALSE(b.InputAssets);
  EXPECT_TRUE(b.InputDatas.empty());
  const auto origin = b.playerJointsOrigin;
  // Playback can be started with no frames loaded. The next frame finds nothing to play, clears
  // the flag and leaves the joint arrays alone.
  controller->StartSim();
  EXPECT_TRUE(b.StartSimData);
  Frames(1);
  EXPECT_FALSE(b.StartSimData);
  EXPECT_EQ(b.playerJointsOrigin, origin);
}

// --------------------------------------------------------- gesture bookkeeping

struct NoAnswers final : ARGestures::BodyQuestions {
  // Both questions are answered with no, so what the gesture tests see comes from the joint arrays
  // and the records.
  bool IsFireDart3D() const override { return false; }
  bool IsPauseAction() const override { return false; }
};

class GestureBookkeeping : public test::InputFixture {
 protected:
  GestureBookkeeping() {
    // The body does not exist until the controller has run a frame, so the pointer can be taken
    // only afterwards.
    Frames(1);
    body = &Body();
  }
  // Poses: the right wrist raised (confirm), the left arm out (select left), or neither.
  void Pose(bool raise, bool left) {
    // Everything is set first, so no joint of an earlier pose remains. A test that wants a special
    // joint has to write it after this call.
    body->playerJointsTracked.fill(true);
    body->playerJointsPos.fill(vec3(0.0f));
    body->playerJointsPos[Slot(J::Right_Elbow)] = vec3(0.0f, -0.3f, 0.0f);
    body->playerJointsPos[Slot(J::Right_Wrist)] = vec3(-0.1f, raise ? 0.3f : -0.5f, 0.1f);
    body->playerJointsPos[Slot(J::Left_Wrist)] = left ? vec3(0.5f, -0.1f, 0.0f) : vec3(0.1f, -0.5f, 0.0f);
  }
  void At(double t) {
    // The clock must move before the check, which reads its time from there. No frame runs, so the
    // update cannot overwrite the pose.
    clock.Set(t);
    body->CheckForGestures(&answers);
  }
  const GestureData& Record(Gestures g) {
    // The gesture must be registered: GetGestureIndex gives -1 for others, which is no usable
    // index after the cast.
    return body->playerGesturesData[static_cast<std::size_t>(ARInputBody::GetGestureIndex(g, body->playerGesturesData))];
  }
  NoAnswers answers;
  ARInputBody* body = nullptr;
};

TEST_F(GestureBookkeeping, InitializeRegistersTheFiveGesturesInOrder) {
  auto kinds = [&] {
    std::vector<Gestures> k;
    for (const GestureData& g : body->playerGesturesData) k.push_back(g.gesture);
    return k;
  };
  // The order matters to the tests that address records by position, where 3 is Dart and the first
  // one appended gets 5.
  EXPECT_EQ(kinds(), (std::vector<Gestures>{Gestures::RaiseLeftHand, Gestures::SelectLeft, Gestures::SelectRight,
                                             Gestures::Dart, Gestures::Pause}));
  EXPECT_EQ(body->gestureListeners, controller->gestureListeners);  // one shared list
  EXPECT_EQ(body->gesturesTrackingAtTime, 0.0f);
  body->playerGesturesData[1].state = 1;
  // Detecting a gesture that is already registered starts it afresh: its old record goes, and a
  // new one with state 0 is put at the end.
  body->DetectGesture(Gestures::SelectLeft);
  EXPECT_EQ(kinds().back(), Gestures::SelectLeft);
  EXPECT_EQ(body->playerGesturesData.back().state, 0);
  EXPECT_EQ(ARInputBody::GetGestureIndex(Gestures::Aim, body->playerGesturesData), -1);
  EXPECT_FALSE(body->ResetGesture(Gestures::Aim));
  EXPECT_FALSE(body->DeleteGesture(Gestures::Aim));
  body->DeleteGestures();
  EXPECT_TRUE(body->playerGesturesData.empty());
}

TEST_F(GestureBookkeeping, ACompletionPausesEveryGestureAndIsResetByTheListener) {
  Pose(true, false);
  At(10.0);
  At(11.5);  // RaiseLeftHand completes; the listener resets it at once
  EXPECT_TRUE(listener->raiseLeftHand);
  EXPECT_EQ(Record(Gestures::RaiseLeftHand).state, 0);
  EXPECT_FALSE(Record(Gestures::RaiseLeftHand).complete);
  EXPECT_FLOAT_EQ(Record(Gestures::RaiseLeftHand).startTrackingAtTime, 11.5f);
  EXPECT_FLOAT_EQ(Record(Gestures::RaiseLeftHand).timestamp, 11.5f);  // kept by the reset
  // The pause is 0.6 s from the completion at 11.5 and holds for the whole list, not just for the
  // gesture that completed.
  EXPECT_FLOAT_EQ(body->gesturesTrackingAtTime, 12.1f);

  Pose(false, true);  // select left from t + 0.1 s
  // The checks run from 11.6 to about 12.0. The bound of 12.05 keeps rounding in the repeated
  // addition from letting 12.1 in.
  for (double t = 11.6; t < 12.05; t += 0.1) {
    At(t);
    EXPECT_EQ(Record(Gestures::SelectLeft).state, 0) << t;
  }
  At(12.1);
  EXPECT_EQ(Record(Gestures::SelectLeft).state, 1);
  At(12.85);
  // 0.75 s after the start at 12.1 the progress is a half, which fits a hold of 1.5 s.
  EXPECT_FLOAT_EQ(listener->GetSelectLeftProgress(), 0.5f);
}

TEST_F(GestureBookkeeping, TwoCompletionsInOnePassTakeThePauseOfTheLaterRecord) {
  // With a pause of 2 s for Dart, its completion at 5.0 would block until 7.0. That is far enough
  // from DartBack's 5.01 to tell which one was kept.
  body->minTimeBetweenGesturesDart = 2.0f;
  body->DetectGesture(Gestures::DartBack);  // after Pause in the list
  body->playerGesturesData[3] = GestureData{};
  body->playerGesturesData[3].gesture = Gestures::Dart;
  body->playerGesturesData[3].state = 3;  // a throw about to complete
  body->playerGesturesData[3].data = 170.0f;
  Pose(false, false);
  // Written after Pose, which would reset it. Wrist and shoulder are now both straight above the
  // elbow, so the arm is folded.
  body->playerJointsPos[Slot(J::Right_Wrist)] = vec3(0.0f, 0.1f, 0.0f);  // elbow bent: completes
  body->playerJointsPos[Slot(J::Right_Shoulder)] = vec3(0.0f, 0.0f, 0.0f);
  body->playerGesturesData[5].state = 1;
  body->playerGesturesData[5].timestamp = 4.9f;
  body->playerGesturesData[5].data = 1.0f;  // DartBack: forearm turned back and down in z
  body->playerGesturesData[5].jointPos = vec3(0.0f, 0.1f, 0.3f);
  body->playerGesturesData[5].jointPos2 = vec3(0.0f, -0.3f, 0.0f);
  At(5.0);
  EXPECT_TRUE(listener->pullRightHnad);
  EXPECT_FLOAT_EQ(body->gesturesTrackingAtTime, 5.01f);  // DartBack's pause, not Dart's
}

TEST_F(GestureBookkeeping, WithoutListenersACompletedRecordStaysCompleteUntilReset) {
  // The body shares this list with the controller, so clearing it here leaves the body with nobody
  // to notify or to ask for a reset.
  controller->gestureListeners->Clear();
  Pose(true, false);
  At(1.0);
  At(2.5);
  EXPECT_TRUE(Record(Gestures::RaiseLeftHand).complete);
  At(5.0);
  EXPECT_TRUE(Record(Gestures::RaiseLeftHand).complete);
  // The controller passes the reset on to the active body, and the record restarts at the current
  // clock time, 5.0.
  controller->ResetGestureData();
  EXPECT_FALSE(Record(Gestures::RaiseLeftHand).complete);
  EXPECT_FLOAT_EQ(Record(Gestures::RaiseLeftHand).startTrackingAtTime, 5.0f);
}

TEST_F(GestureBookkeeping, ProgressOfExactly01IsNotReported) {
  body->DetectGesture(Gestures::Aim);
  body->playerGesturesData.back().progress = 0.1f;
  body->playerGesturesData.back().startTrackingAtTime = 100.0f;  // not evaluated yet
  body->playerGesturesData.back().data = 0.7f;
  // A value the gesture would not deliver, so an unchanged -1 proves that no progress was
  // reported.
  listener->AimingData = -1.0f;
  At(1.0);
  EXPECT_EQ(listener->AimingData, -1.0f);
  body->playerGesturesData.back().progress = 0.11f;
  // The record is still not evaluated, but its stored progress is now above the limit, and that is
  // enough to pass its data on.
  At(1.1);
  EXPECT_EQ(listener->AimingData, 0.7f);
}

}  // namespace
