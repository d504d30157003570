#pragma once
// The single entry point of body input for the rest of the game. It owns the
// per-body behaviours, chooses each frame which person in front of the camera
// plays (on the AR platform only), answers the game's questions about that
// player, resets gesture state on request, and records whether the AR
// session is meant to run. A scene singleton, found in the scene.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ar/SessionTypes.h"
#include "ar/SkeletonMap.h"
#include "ar/TrackedBody.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "input/ARGestures.h"
#include "input/ARInputBody.h"
#include "input/EARSessionType.h"
#include "input/EBodyTrackingState.h"
#include "input/GestureListenerList.h"
#include "input/InsertionMap.h"
#include "game/SingletonMono.h"

namespace ar {
class Tracker;
}
namespace engine {
class Camera;
}
class ARSession;

class ARInputController : public SingletonMono<ARInputController>, public ARGestures::BodyQuestions {
  ENGINE_BEHAVIOUR(ARInputController)

 public:
  using vec3 = engine::vec3;

  // --- per-frame flow ---
  InsertionMap<std::int32_t, engine::Ref<ARInputBody>> m_inputBodys;  // owned bodies by user index, in the order added
  engine::Ref<ARInputBody> m_activeInputBody;                      // the body that plays
  std::int32_t m_bodyIndex = 0;         // user index of the body made at start-up
  std::int32_t m_activeBodyIndex = 0;   // only this body updates itself each frame
  std::vector<ar::TrackedBody> newBodys;             // scratch for body queries
  ar::SkeletonMap m_bodySkeletons1, m_bodySkeletons2;  // scratch for comparing two people
  std::int32_t m_peopleTrackedCount = 0;  // bodies reported Tracking this frame
  std::int32_t m_trackingNo = 0;          // list index of the last of them
  EARSessionType SessionType = EARSessionType::e3D;
  bool bARSessionEnable = false;          // the AR session is meant to run
  engine::Ref<engine::SceneObject> SessionObj;  // when set, pause/resume reach the AR session

  // --- scene-configured ---
  std::shared_ptr<const engine::Template> bodyTemplate;       // copied for the player's body (none: a plain body)
  // Shared with every body. Not listed in the scene: the GestureListener on this object.
  std::shared_ptr<GestureListenerList> gestureListeners = std::make_shared<GestureListenerList>();
  ar::SessionConfig AR2DSession = ar::SessionConfig::Body2D;  // used by a switch to e2D
  ar::SessionConfig AR3DSession = ar::SessionConfig::Body3D;  // used by a switch to e3D
  std::shared_ptr<const engine::Template> debugViewTemplate;  // skeleton debug view
  float JointSwipeThreshold = 0.5f;  // m/s toward the camera of the 2D fire test; default 0.5

  // --- 2D hand path ---
  ar::TrackedBody m_body{};
  ar::SkeletonMap m_bodySkeletons;
  engine::Ref<engine::Camera> m_skeletonCamera;
  vec3 Left_Wrist_Loc{0.0f}, Last_Left_Wrist_Loc{0.0f}, Left_Wrist_MoveSpeed{0.0f};
  float Last_Left_Wrist_Loc_Z = 0.0f, Left_Wrist_MoveSpeed_Z = 0.0f;
  bool bFindLeftWrist = false;
  vec3 Right_Wrist_Loc{0.0f}, Last_Right_Wrist_Loc{0.0f}, Right_Wrist_MoveSpeed{0.0f};
  float Last_Right_Wrist_Loc_Z = 0.0f, Right_Wrist_MoveSpeed_Z = 0.0f;
  bool bFindRightWrist = false;
  engine::vec2 AvtiveHandLoc{0.0f};  // screen pixels
  std::int32_t ActiveHandIndex = -1;

  void DeclareFields(engine::Fields& f) override;

  // The AR session component on this object and its tracker (this frame's data); none without one.
  ARSession* Session() const;
  ar::Tracker* GetTracker() const;

  // --- queries (answered from the active body) ---
  std::int32_t GetActiveHandIndex() const;
  engine::vec2 GetActiveHandScreenPos3D() const;
  bool IsFireDart3D() const override;
  EBodyTrackingState GetBodyTrackingState() const;
  bool IsPauseAction() const override;
  std::int32_t GetActiveBodyIndex() const { return m_activeBodyIndex; }
  EARSessionType GetARSessionType() const { return SessionType; }
  ARInputBody* GetActiveInputBody() const { return m_activeInputBody.get(); }

  // --- commands ---
  bool SetActiveInputBody(std::int32_t userIndex);
  void TogglePushDart(bool bEnable);
  void ResetGestureData();
  void ToggleARSession(bool bPause);
  // Chooses which tracked person plays (each frame on the AR platform).
  void CheckMultiPeople();

  // --- outside the per-frame flow ---
  void SwitchSessionType(EARSessionType sessionType) { (void)sessionType; }
  void StartSim();
  engine::Sequence LatentSwitchSessionType(EARSessionType sessionType);
  engine::Sequence CheckTrackingBody(float delay);
  void AssignNearestBody();
  void RemoveInvalidBody(std::int32_t userIndex);
  void ShowSkeletonDebugView();
  void _CollectJointInfo();
  vec3 CalcJointWorldLoc(vec3 coord2D) const;
  vec3 CalcJointScreenLoc(vec3 coord2D) const;
  engine::vec2 GetActiveHandScreenPos() const { return AvtiveHandLoc; }
  bool IsFireDart() const;

 protected:
  void OnCreate() override;
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  int screenHandler_ = 0;  // screen-watcher subscription; 0: none
  bool listenersFromScene_ = false;  // the scene file gave the listener list
};
