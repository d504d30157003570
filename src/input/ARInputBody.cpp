/*
 * Turns the tracker's joints for one player into body-local positions, a hand cursor, a stance
 * verdict and gesture events. Each live frame collects the raw joints, rotates them into the
 * body's frame, averages the arm positions, judges the stance and advances the gesture records,
 * whose outcome goes to the listeners. Averaging has to precede the gestures, because the fire
 * test reads speeds derived from it. Recorded frames take the same path without averaging or
 * stance, and don't require the body to be the active one.
 */
#include "input/ARInputBody.h"

#include <cmath>

#include "ar/Tracker.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/SkeletonCamera.h"

namespace {

using engine::vec3;
using J = SkeletonPointName;

constexpr std::size_t Slot(J joint) { return static_cast<std::size_t>(ar::JointIndex(joint)); }

constexpr std::size_t kMaxGestures = 10;  // one record per kind at most

}  // namespace

void ARInputBody::DeclareFields(engine::Fields& f) {
  f.Field("m_posCount", m_posCount);
  f.Field("JointSwipeThreshold", JointSwipeThreshold);
  f.Field("tresh_tooLeft", tresh_tooLeft);
  f.Field("tresh_tooRight", tresh_tooRight);
  f.Field("tresh_tooClose", tresh_tooClose);
  f.Field("tresh_toofar", tresh_toofar);
  f.Field("minTimeBetweenGestures", minTimeBetweenGestures);
  f.Field("minTimeBetweenGesturesDart", minTimeBetweenGesturesDart);
  f.Field("minTimeBetweenGesturesDartBack", minTimeBetweenGesturesDartBack);
}

void ARInputBody::OnCreate() { playerGesturesData.reserve(kMaxGestures); }

void ARInputBody::OnFirstActive() {
  // The windows never hold more than m_posCount + 1 samples: no growth per frame.
  const std::size_t window = m_posCount < 0 ? 1u : static_cast<std::size_t>(m_posCount) + 1u;
  m_lastPosList_RightWrist.reserve(window);
  m_lastPosList_Center.reserve(window);
  m_lastPosList_RightElbow.reserve(window);
}

// ---------------------------------------------------------------- joint side

void ARInputBody::Initialize(ar::TrackedBody body, std::int32_t userIndex) {
  UserIndex = userIndex;
  m_body = body;
  // Without a controller the body keeps the listeners it had; with no listeners gestures still
  // advance, but nobody hears of them.
  if (ARInputController* controller = ARInputController::Instance()) gestureListeners = controller->gestureListeners;
  // These records start afresh even if the body was initialised before. Other kinds, such as Push,
  // run only after their own DetectGesture call.
  DetectGesture(Gestures::RaiseLeftHand);
  DetectGesture(Gestures::SelectLeft);
  DetectGesture(Gestures::SelectRight);
  DetectGesture(Gestures::Dart);
  DetectGesture(Gestures::Pause);
}

void ARInputBody::OnFrame() {
  // Recorded playback, once started, feeds the arrays in place of the tracker.
  if (StartSimData) {
    _UpdateOfflineInputData();
    return;
  }
  ARInputController* controller = ARInputController::Instance();
  // Only the active body is updated; the others keep their last joints and gesture states.
  if (!controller || UserIndex != controller->GetActiveBodyIndex()) return;
  engine::Camera* camera = SkeletonCamera(world());
  if (!camera) return;
  m_skeletonCamera = camera;
  if (!HasBody()) return;
  ar::Tracker* tracker = controller->GetTracker();
  m_currentTrackingState = tracker ? tracker->GetTrackingState(m_body) : ar::EngineTrackingState::Stopped;
  // While tracking is lost nothing below runs: joints, windows and gesture records freeze, but the
  // real-time clock that gestures are measured by goes on.
  if (m_currentTrackingState != ar::EngineTrackingState::Tracking) return;
  _UpdateInput();
}

void ARInputBody::_UpdateInput() {
  _CollectJointInfo3D();
  _SmoothJointInfo();
  CheckForTrackingState();
  CheckForGestures();
}

void ARInputBody::_CollectJointInfo3D() {
  // Stays -1 unless the right wrist is seen in this frame, which makes IsFireDart3D answer false.
  ActiveHandIndex = -1;
  freshWrist_ = freshShoulder_ = freshElbow_ = false;
  ARInputController* controller = ARInputController::Instance();
  ar::Tracker* tracker = controller ? controller->GetTracker() : nullptr;
  if (!HasBody() || m_currentTrackingState != ar::EngineTrackingState::Tracking || !tracker) {
    FillJointData(nullptr);
    return;
  }
  tracker->GetSkeleton(m_body, m_bodySkeletons);
  FillJointData(&m_bodySkeletons);

  // The named joints of the hand cursor, gated by the 2D flag (their 3D
  // coordinates are what is copied). A bad coordinate is skipped.
  for (const auto [joint, sample] : m_bodySkeletons) {
    if (!sample.valid2D || !engine::IsFinite(sample.coord3D)) continue;
    switch (joint) {
      case J::Right_Wrist:
        Right_Wrist_Loc = sample.coord3D;
        ActiveHandIndex = 1;
        freshWrist_ = true;
        break;
      case J::Right_Shoulder:
        // The hand cursor is measured from the right shoulder, whatever the name says; the stance
        // check uses the Body_Center joint.
        CenterPos_Center = sample.coord3D;
        freshShoulder_ = true;
        break;
      case J::Right_Elbow:
        RightElboPos = sample.coord3D;
        freshElbow_ = true;
        break;
      default:
        break;
    }
  }
  TransformJointWorldToBodyLocal();
}

// Null marks every joint untracked at the origin. Otherwise a finite position is stored even when
// the tracker calls it invalid; the joint then moves but counts as untracked.
void ARInputBody::FillJointData(const ar::SkeletonMap* inDic) {
  if (!inDic) {
    playerJointsTracked.fill(false);
    playerJointsOrigin.fill(vec3(0.0f));
    return;
  }
  EARSessionType mode = EARSessionType::e3D;
  if (ARInputController* controller = ARInputController::Instance()) mode = controller->GetARSessionType();
  for (int j = 0; j < kSkeletonLength; ++j) {
    const ar::JointSample* s = inDic->find(ar::JointAt(j));
    if (!s) continue;  // not reported: keeps its last entry
    const auto i = static_cast<std::size_t>(j);
    if (mode == EARSessionType::e3D) {
      // A coordinate that is not a finite number is a bad sample: the joint
      // counts as untracked and keeps its last position.
      const bool finite = engine::IsFinite(s->coord3D);
      if (finite) playerJointsOrigin[i] = s->coord3D;
      playerJointsTracked[i] = s->valid3D && finite;
    } else if (mode == EARSessionType::e2D) {
      const bool finite = std::isfinite(s->coord2D.x) && std::isfinite(s->coord2D.y);
      if (finite) playerJointsOrigin[i] = vec3(s->coord2D.x, s->coord2D.y, 3.0f);
      playerJointsTracked[i] = s->valid2D && finite;
    }
  }
}

void ARInputBody::LoadOfflineInputData(std::string_view path) {
  InputAssets = world().resources().Load<engine::TextAsset>(path);
  if (!InputAssets) {
    engine::Log::Warning("Joint file \"" + std::string(path) + "\" not found: no recorded frames loaded");
    return;
  }
  ar::JointFileParse parsed = ar::ParseJointFile(InputAssets->text);
  if (!parsed.error.empty())
    engine::Log::Warning("Joint file \"" + std::string(path) + "\": " + parsed.error + "; " +
                         std::to_string(parsed.frames.size()) + " frames before it loaded");
  // Added behind the frames already loaded, so two files play one after the other. After a parse
  // error the frames before it are still used.
  InputDatas.insert(InputDatas.end(), parsed.frames.begin(), parsed.frames.end());
}

void ARInputBody::StartTestData() {
  StartSimData = true;
  TestDataIndex = 0;
}

void ARInputBody::_UpdateOfflineInputData() {
  if (!StartSimData) return;
  if (InputDatas.empty()) {
    // Nothing to play: back to idle.
    StartSimData = false;
    TestDataIndex = 0;
    return;
  }
  // There is no smoothing here: cursor, speeds and stance keep their last live values during
  // playback.
  FillOfflineJointData();
  TransformJointWorldToBodyLocal();
  CheckForGestures();
}

void ARInputBody::FillOfflineJointData() {
  if (TestDataIndex < 0 || static_cast<std::size_t>(TestDataIndex) >= InputDatas.size()) TestDataIndex = 0;
  const JointFrame& frame = InputDatas[static_cast<std::size_t>(TestDataIndex)];
  for (std::size_t j = 0; j < frame.size(); ++j) {
    playerJointsOrigin[j] = frame[j];
    playerJointsTracked[j] = true;
  }
  ++TestDataIndex;
  // With three frames, indices 0, 1 and 2 play and the third call clears the flag. That last frame
  // is still evaluated, because the caller has already passed its own check.
  if (static_cast<std::size_t>(TestDataIndex) >= InputDatas.size()) {
    StartSimData = false;  // each frame plays once
    TestDataIndex = 0;
  }
}

// ------------------------------------------------------- smoothing and stance

void ARInputBody::TransformJointWorldToBodyLocal() {
  // The torso direction seen from the side, tipped 6 cm toward the camera;
  // forward is the camera's x axis crossed with it.
  const vec3 d = playerJointsOrigin[Slot(J::Neck)] - playerJointsOrigin[Slot(J::Body_Center)];
  // Dropping x means that leaning sideways doesn't turn the frame. A neck 0.5 m above the centre
  // and 0.06 m further from the camera gives v = (0, 0.5, 0) and a forward of (0, 0, 0.5),
  // straight along z.
  const vec3 v(0.0f, d.y, d.z + 0.06f);
  const vec3 forward = glm::cross(engine::kRight, v);
  const engine::quat rotation = engine::LookRotation(forward, engine::kUp);

  engine::Transform& t = transform();
  // The body is turned but not moved: joints keep the tracker's origin, which is enough for the
  // gestures, as they compare differences.
  t.SetPosition(vec3(0.0f));
  t.SetRotation(rotation);
  const engine::quat toLocal = glm::conjugate(rotation);

  for (std::size_t i = 0; i < playerJointsPos.size(); ++i) playerJointsPos[i] = toLocal * playerJointsOrigin[i];
  // Named positions not refreshed this frame already hold body-local values.
  if (freshWrist_) Right_Wrist_Loc = toLocal * Right_Wrist_Loc;
  if (freshShoulder_) CenterPos_Center = toLocal * CenterPos_Center;
  if (freshElbow_) RightElboPos = toLocal * RightElboPos;
  // Cleared so that a playback frame, which refreshes no named position, doesn't rotate them a
  // second time.
  freshWrist_ = freshShoulder_ = freshElbow_ = false;
}

// Trims before adding, so a window holds up to posCount + 1 samples: with 4, the mean covers the
// last five. A negative count leaves just the new sample, and the divisor is at least 1.
void ARInputBody::PushWindow(std::vector<vec3>& window, vec3 sample, std::int32_t posCount, vec3& mean) {
  const std::size_t limit = posCount < 0 ? 0u : static_cast<std::size_t>(posCount);
  while (window.size() > limit) window.erase(window.begin());
  window.push_back(sample);
  vec3 sum(0.0f);
  for (const vec3& p : window) sum += p;
  mean = sum / static_cast<float>(window.size());
}

void ARInputBody::_SmoothJointInfo() { _SmoothJointInfo(Time().deltaTime); }

void ARInputBody::_SmoothJointInfo(float deltaTime) {
  PushWindow(m_lastPosList_RightWrist, Right_Wrist_Loc, m_posCount, RightWristPos_Smoothed);
  PushWindow(m_lastPosList_Center, CenterPos_Center, m_posCount, CenterPos_Center_Smoothed);
  PushWindow(m_lastPosList_RightElbow, RightElboPos, m_posCount, RightElboPos_Smoothed);

  // Hand cursor: half a metre of hand travel spans the screen.
  const vec3 C = CenterPos_Center_Smoothed;
  const vec3 H = RightWristPos_Smoothed;
  // A hand level with the shoulder sits at (0.55, 0.4). Moving it 0.1 m toward negative x gives a
  // vx of 0.75; vy reaches 1 at 0.3 m above the shoulder and 0 at 0.2 m below.
  const float vx = engine::Clamp01((C.x - H.x) * 2.0f + 0.55f);
  const float vy = engine::Clamp01((H.y - C.y) * 2.0f + 0.4f);
  if (engine::Camera* camera = m_skeletonCamera.get())
    RightWristOperateScreenPos = ViewportToScreen(*camera, vec3(vx, vy, 0.0f));

  // Speeds; a frame of no duration measures none and keeps the last.
  if (deltaTime > 0.0f) {
    Right_Wrist_MoveSpeed = (H - Last_Right_Wrist_Loc) / deltaTime;
    Right_Elbow_Speed = (RightElboPos_Smoothed - Last_Right_Elbow_Loc) / deltaTime;
  }
  Last_Right_Wrist_Loc = H;
  Last_Right_Elbow_Loc = RightElboPos_Smoothed;
}

// The factors multiply to 1.125: with a threshold of -1, for example, the x and y speeds of the
// wrist must sum to -1.125 or less. Subtracting the elbow's speed keeps a movement of the whole
// arm from counting.
bool ARInputBody::IsFireDart3D() const {
  if (ActiveHandIndex != 1) return false;
  const vec3 r = Right_Wrist_MoveSpeed - Right_Elbow_Speed;  // the wrist relative to the elbow
  const float s = r.x + r.y;
  return static_cast<double>(s) <= static_cast<double>(JointSwipeThreshold) * 0.3 * 1.25 * 3.0;
}

// Judges the tracker's own coordinates, not the body-local ones. The verdict is lost tracking
// unless both the wrist and the body centre are usable.
void ARInputBody::CheckForTrackingState() {
  CurrentTrackingState = EBodyTrackingState::eBS_LostTracking;
  if (!HasBody() || m_currentTrackingState != ar::EngineTrackingState::Tracking) return;
  const ar::JointSample* wrist = m_bodySkeletons.find(J::Right_Wrist);
  if (!wrist || !wrist->valid2D) return;
  const ar::JointSample* centre = m_bodySkeletons.find(J::Body_Center);
  if (!centre || !centre->valid3D || !engine::IsFinite(centre->coord3D)) return;
  const vec3 c = centre->coord3D;
  // The first match wins, so a player both off to the side and too close is told about the side. A
  // larger z is nearer the camera, and a value equal to a limit is normal.
  if (c.x < tresh_tooRight)
    CurrentTrackingState = EBodyTrackingState::eBS_TooRight;
  else if (c.x > tresh_tooLeft)
    CurrentTrackingState = EBodyTrackingState::eBS_TooLeft;
  else if (c.z > tresh_tooClose)
    CurrentTrackingState = EBodyTrackingState::eBS_TooClose;
  else if (c.z < tresh_toofar)
    CurrentTrackingState = EBodyTrackingState::eBS_TooFar;
  else
    CurrentTrackingState = EBodyTrackingState::eBS_Normal;
}

bool ARInputBody::IsJointTracked(SkeletonPointName joint) const {
  if (!IsValidTracking()) return false;
  const ar::JointSample* s = m_bodySkeletons.find(joint);
  return s && s->valid3D && engine::IsFinite(s->coord3D);
}

// The latest tracker position, neither rotated nor smoothed. An untracked joint gives the origin,
// so ask IsJointTracked to tell the two apart.
engine::vec3 ARInputBody::GetJointPosition(SkeletonPointName joint) const {
  return IsJointTracked(joint) ? m_bodySkeletons.find(joint)->coord3D : vec3(0.0f);
}

// ------------------------------------------------------------------ gestures

std::int32_t ARInputBody::GetGestureIndex(Gestures gesture, const std::vector<GestureData>& gesturesData) {
  for (std::size_t i = 0; i < gesturesData.size(); ++i)
    if (gesturesData[i].gesture == gesture) return static_cast<std::int32_t>(i);
  return -1;
}

// An old record of the kind is dropped and the new one goes to the end of the list, whose order is
// also that of evaluation and notification.
void ARInputBody::DetectGesture(Gestures gesture) {
  DeleteGesture(gesture);
  GestureData fresh;
  fresh.gesture = gesture;
  playerGesturesData.push_back(fresh);
  if (gesturesTrackingAtTime == -1.0f) gesturesTrackingAtTime = 0.0f;
}

bool ARInputBody::DeleteGesture(Gestures gesture) {
  const std::int32_t index = GetGestureIndex(gesture, playerGesturesData);
  if (index < 0) return false;
  playerGesturesData.erase(playerGesturesData.begin() + index);
  return true;
}

void ARInputBody::DeleteGestures() {
  DeleteGesture(Gestures::RaiseLeftHand);
  DeleteGesture(Gestures::SelectLeft);
  DeleteGesture(Gestures::SelectRight);
  DeleteGesture(Gestures::Dart);
  DeleteGesture(Gestures::AimPull);
  DeleteGesture(Gestures::Pause);
}

// Clears state, joint, progress and both flags but keeps positions, clock and working values. The
// record is overwritten in place, so the list's size and order hold while the loops below run over
// it.
bool ARInputBody::ResetGesture(Gestures gesture) {
  const std::int32_t index = GetGestureIndex(gesture, playerGesturesData);
  if (index < 0) return false;
  const GestureData& old = playerGesturesData[static_cast<std::size_t>(index)];
  GestureData fresh;
  fresh.gesture = old.gesture;
  fresh.jointPos = old.jointPos;
  fresh.jointPos2 = old.jointPos2;
  fresh.timestamp = old.timestamp;
  fresh.data = old.data;
  fresh.data_debug = old.data_debug;
  fresh.data_debug_2 = old.data_debug_2;
  fresh.jointPosLast = old.jointPosLast;
  fresh.startTrackingAtTime = static_cast<float>(RealTime());
  playerGesturesData[static_cast<std::size_t>(index)] = fresh;
  return true;
}

void ARInputBody::ResetPlayerGestures() {
  for (std::size_t i = 0; i < playerGesturesData.size(); ++i) ResetGesture(playerGesturesData[i].gesture);
}

// A null controller is allowed: the questions of Push and Pause are then answered with false.
void ARInputBody::CheckForGestures() { CheckForGestures(ARInputController::Instance()); }

void ARInputBody::CheckForGestures(const ARGestures::BodyQuestions* questions) {
  // Evaluation, paused for a while after any completion.
  if (static_cast<float>(RealTime()) >= gesturesTrackingAtTime) {
    // One start time serves the whole pass. Records after a completed one are still evaluated, and
    // if two complete, the later in the list sets the pause.
    const float t0 = static_cast<float>(RealTime());
    for (GestureData& record : playerGesturesData) {
      if (record.startTrackingAtTime > t0) continue;
      GestureData g = record;
      ARGestures::CheckForGesture(0, g, static_cast<float>(RealTime()), playerJointsPos, playerJointsTracked,
                                  questions);
      record = g;
      if (!g.complete) continue;
      const float pause = g.gesture == Gestures::DartBack ? minTimeBetweenGesturesDartBack
                          : g.gesture == Gestures::Dart   ? minTimeBetweenGesturesDart
                                                          : minTimeBetweenGestures;
      gesturesTrackingAtTime = t0 + pause;
    }
  }

  // Notification, every frame. Each record is notified from a copy, since a
  // listener's answer may reset the record in the list.
  const GestureListenerList* listeners = gestureListeners.get();
  if (!listeners) return;
  // Runs during the pause too, so a completion or cancellation is announced again each frame until
  // the record is reset. The size is read on each turn because a listener may change the list.
  for (std::size_t i = 0; i < playerGesturesData.size(); ++i) {
    const GestureData g = playerGesturesData[i];
    if (g.complete) {
      // The remaining listeners still hear of the completion after an earlier one has asked for
      // the reset.
      for (std::size_t l = 0; l < listeners->Count(); ++l)
        if (GestureListenerInterface* listener = listeners->At(l))
          if (listener->GestureCompleted(0, UserIndex, g.gesture, g.joint, g.jointPos, g.data_debug))
            ResetGesture(g.gesture);
    } else if (g.cancelled) {
      for (std::size_t l = 0; l < listeners->Count(); ++l)
        if (GestureListenerInterface* listener = listeners->At(l))
          if (listener->GestureCancelled(0, UserIndex, g.gesture, g.joint)) ResetGesture(g.gesture);
    } else if (g.progress > 0.1f) {
      // A progress of exactly 0.1, as after the raise in Push and Aim, is not reported; Dart's 0.2
      // is.
      for (std::size_t l = 0; l < listeners->Count(); ++l)
        if (GestureListenerInterface* listener = listeners->At(l))
          listener->GestureInProgress(0, UserIndex, g.gesture, g.progress, g.joint, g.jointPos, g.data,
                                      g.data_debug, g.data_debug_2);
    }
  }
}
