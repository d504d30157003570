#pragma once
// One tracked person's body input. Each frame the active body reads its
// skeleton from the tracker into fixed joint arrays, moves them into a frame
// fixed to the torso, smooths the right hand into a screen cursor with wrist
// and elbow speeds, judges where the player stands and runs the gesture
// recogniser over the gestures it listens for, reporting to the listeners.
// A recorded joint file can feed the same arrays frame by frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ar/JointFile.h"
#include "ar/SkeletonMap.h"
#include "ar/TrackedBody.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "input/ARGestures.h"
#include "input/EARSessionType.h"
#include "input/EBodyTrackingState.h"
#include "input/GestureListenerList.h"
#include "input/SkeletonPointName.h"

namespace engine {
class Camera;
}

class ARInputBody : public engine::Behaviour {
  ENGINE_BEHAVIOUR(ARInputBody)

 public:
  using vec3 = engine::vec3;
  using JointFrame = ar::JointFrame;  // one recorded frame: joint index 0..14 -> camera-space metres

  static constexpr std::string_view kJointFilePath = "Data/joint_xyz";

  // --- joint data ---
  std::int32_t UserIndex = 0;             // the controller's key of this body
  ar::TrackedBody m_body{};               // the tracker's body read; id 0: none
  engine::Ref<engine::Camera> m_skeletonCamera;  // projects the hand cursor; chosen each frame
  ar::SkeletonMap m_bodySkeletons;        // this frame's skeleton
  ar::EngineTrackingState m_currentTrackingState = ar::EngineTrackingState::Tracking;
  JointPositions playerJointsOrigin{};    // camera-space metres (image coordinates in e2D)
  JointFlags playerJointsTracked{};       // validity of each copied coordinate
  JointPositions playerJointsPos{};       // body-local metres: what the recogniser reads
  vec3 Right_Wrist_Loc{0.0f};             // metres, body-local after the transform
  vec3 CenterPos_Center{0.0f};            // right shoulder: the cursor's reference, metres
  vec3 RightElboPos{0.0f};                // metres, body-local after the transform
  std::int32_t ActiveHandIndex = -1;      // -1: no hand usable this frame; 1: the right hand
  std::vector<JointFrame> InputDatas;     // recorded frames
  std::shared_ptr<const engine::TextAsset> InputAssets;  // the loaded joint file, or none
  bool StartSimData = false;              // recorded playback running
  std::int32_t TestDataIndex = 0;         // next recorded frame to play

  // --- smoothing and stance ---
  std::int32_t m_posCount = 6;            // a moving-average window holds m_posCount + 1 samples
  std::vector<vec3> m_lastPosList_RightWrist;  // oldest first, body-local metres
  std::vector<vec3> m_lastPosList_Center;
  std::vector<vec3> m_lastPosList_RightElbow;
  vec3 RightWristPos_Smoothed{0.0f};
  vec3 CenterPos_Center_Smoothed{0.0f};
  vec3 RightElboPos_Smoothed{0.0f};
  vec3 Last_Right_Wrist_Loc{0.0f};
  vec3 Last_Right_Elbow_Loc{0.0f};
  vec3 Right_Wrist_MoveSpeed{0.0f};       // metres per second
  vec3 Right_Elbow_Speed{0.0f};           // metres per second
  vec3 RightWristOperateScreenPos{0.0f};  // hand cursor, screen pixels (z 0)
  float JointSwipeThreshold = 0.5f;       // scale of the fire-dart test; default 0.5
  EBodyTrackingState CurrentTrackingState = EBodyTrackingState::eBS_LostTracking;
  float tresh_tooLeft = 0.6f;             // metres: body-centre x above this is too far left
  float tresh_tooRight = -0.6f;           // metres: body-centre x below this is too far right
  float tresh_tooClose = -1.2f;           // metres: body-centre z above this is too close
  float tresh_toofar = -2.5f;             // metres: body-centre z below this is too far

  // --- gestures ---
  std::vector<GestureData> playerGesturesData;  // registration order, one per kind
  std::shared_ptr<GestureListenerList> gestureListeners;  // the controller's list
  float gesturesTrackingAtTime = -1.0f;   // real seconds: no evaluation before; -1: nothing registered
  float minTimeBetweenGestures = 0.6f;    // seconds of pause after a completion
  float minTimeBetweenGesturesDart = 0.0f;      // seconds after a Dart completion
  float minTimeBetweenGesturesDartBack = 0.01f; // seconds after a DartBack completion

  void DeclareFields(engine::Fields& f) override;

  // --- joint side ---
  void Initialize(ar::TrackedBody body, std::int32_t userIndex);
  ar::TrackedBody GetARBody() const { return m_body; }
  void AssignNewBody(ar::TrackedBody newBody) { m_body = newBody; }
  std::int32_t GetUserIndex() const { return UserIndex; }
  bool HasBody() const { return m_body.id != 0; }

  void _UpdateInput();
  void _CollectJointInfo3D();
  void FillJointData(const ar::SkeletonMap* inDic);  // none: every joint untracked at the origin
  // Reads the joint file (default "Data/joint_xyz") and appends its frames.
  void LoadOfflineInputData(std::string_view path = kJointFilePath);
  void StartTestData();
  void _UpdateOfflineInputData();
  void FillOfflineJointData();

  // --- smoothing and stance ---
  void TransformJointWorldToBodyLocal();
  void _SmoothJointInfo();                 // with this frame's delta time
  void _SmoothJointInfo(float deltaTime);  // seconds; 0 or less keeps the last speeds
  void CheckForTrackingState();
  EBodyTrackingState GetBodyTrackingState() const { return CurrentTrackingState; }
  bool IsValidTracking() const { return m_currentTrackingState == ar::EngineTrackingState::Tracking; }
  std::int32_t GetActiveHandIndex() const { return ActiveHandIndex; }
  engine::vec2 GetActiveHandScreenPos3D() const { return {RightWristOperateScreenPos.x, RightWristOperateScreenPos.y}; }
  bool IsFireDart3D() const;
  bool IsJointTracked(SkeletonPointName joint) const;
  vec3 GetJointPosition(SkeletonPointName joint) const;  // camera space; zero when not valid

  // --- gestures ---
  void DetectGesture(Gestures gesture);
  bool DeleteGesture(Gestures gesture);
  void DeleteGestures();
  static std::int32_t GetGestureIndex(Gestures gesture, const std::vector<GestureData>& gesturesData);
  bool ResetGesture(Gestures gesture);
  void ResetPlayerGestures();
  void CheckForGestures();
  // The same, with Push and Pause answered by `questions` rather than the controller.
  void CheckForGestures(const ARGestures::BodyQuestions* questions);

 protected:
  void OnCreate() override;
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  static void PushWindow(std::vector<vec3>& window, vec3 sample, std::int32_t posCount, vec3& mean);
  // Named positions refreshed by this frame's collection (converted by the transform).
  bool freshWrist_ = false, freshShoulder_ = false, freshElbow_ = false;
};
