/*
 * Decides which tracked person drives the active ARInputBody, and answers hand, stance, throw and
 * pause questions from that body. OnFirstActive registers a body under index 0 and makes it
 * active; on the AR platform OnFrame then hands it a person from the tracker's list. The body
 * queries read through m_activeInputBody and return neutral values when there is none. The same
 * tracker is also paused, resumed or rebuilt here when the session is toggled or its type changes.
 * A separate 2D path at the end turns wrist image coordinates into positions, speeds and an active
 * hand, using m_body and m_skeletonCamera, which ShowSkeletonDebugView sets.
 */
#include "input/ARInputController.h"

#include <string>

#include "ar/BodyAction.h"
#include "ar/Tracker.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "input/ARSession.h"
#include "input/SkeletonCamera.h"
#include "play/DartGameConfig.h"

namespace {

using engine::vec3;
using J = SkeletonPointName;

// Capacity given to newBodys up front, so listing up to eight people need not grow the vector.
constexpr std::size_t kReserveBodies = 8;

// The viewport point of a 2D joint: the image's x runs opposite to the screen's.
vec3 ImageToViewport(vec3 coord2D, float z) {
  // Maps image coordinates from -1..1 to 0..1 and flips x: (0.5, 0.5) becomes x = 1 - 0.75 = 0.25
  // and y = 0.75. The caller's z is passed through unchanged.
  return vec3(1.0f - (coord2D.x + 1.0f) / 2.0f, (coord2D.y + 1.0f) / 2.0f, z);
}

}  // namespace

void ARInputController::DeclareFields(engine::Fields& f) {
  f.Field("bodyTemplate", bodyTemplate);
  f.Field("debugViewTemplate", debugViewTemplate);
  f.Field("AR2DSession", AR2DSession);
  f.Field("AR3DSession", AR3DSession);
  f.Field("JointSwipeThreshold", JointSwipeThreshold);
  f.Field("SessionObj", SessionObj);
  // The listeners: objects that carry a behaviour implementing the listener interface.
  std::size_t count = 0;
  if (f.EnterList("gestureListeners", count)) {
    // Set as soon as the scene supplies a list, even if no entry in it turns out to be a listener.
    // OnCreate then adds no default listener.
    listenersFromScene_ = true;
    gestureListeners->Clear();
    for (std::size_t i = 0; i < count; ++i) {
      f.EnterElement(i);
      engine::Ref<engine::SceneObject> target;
      f.Field(std::string_view(), target);
      // An entry that is no listener is skipped: the rest still hear the gestures.
      if (target && !gestureListeners->AddFrom(*target))
        f.Warn(std::string_view(), "object '" + target->Path() + "' has no gesture listener; the entry is skipped");
      f.Leave();
    }
    f.Leave();
  }
}

void ARInputController::OnCreate() {
  SessionType = EARSessionType::e3D;
  newBodys.reserve(kReserveBodies);
  world().KeepAcrossLoads(object());
  // The AR session component belongs on this object; a scene without it gets one.
  if (!Session()) object().Add<ARSession>();
  // A scene that lists no listeners gets the listener on this object, the one
  // the player controller and the menus read. An explicit list is kept as given.
  if (!listenersFromScene_ && gestureListeners->Count() == 0) gestureListeners->AddFrom(object());
}

ARSession* ARInputController::Session() const { return object().Get<ARSession>(); }

// Null when the object has no ARSession, so callers test the result before use.
ar::Tracker* ARInputController::GetTracker() const {
  ARSession* session = Session();
  return session ? &session->tracker() : nullptr;
}

void ARInputController::OnFirstActive() {
  m_bodyIndex = 0;
  if (ARSession* session = Session()) {
    // The tracker is looked up when the size changes, not captured here. The callback holds this,
    // so OnDestroy has to drop the subscription.
    screenHandler_ = session->screenWatcher().Subscribe([this](int width, int height) {
      if (ar::Tracker* tracker = GetTracker()) tracker->SetDisplayGeometry(width, height);
    });
  }

  engine::SceneObject* bodyObject = bodyTemplate ? world().Instantiate(*bodyTemplate, &object()) : nullptr;
  if (!bodyObject) bodyObject = &world().CreateObject("ARInputBody", &object());
  // The local pose is cleared so that an offset saved in the template does not shift the body
  // relative to the controller.
  bodyObject->transform().localPosition = vec3(0.0f);
  bodyObject->transform().localRotation = engine::Identity();
  ARInputBody* body = bodyObject->Get<ARInputBody>();
  if (!body) body = &bodyObject->Add<ARInputBody>();
  // The body starts with id 0, meaning no person; CheckMultiPeople assigns one later.
  body->Initialize(ar::TrackedBody{}, m_bodyIndex);
  // Must come before SetActiveInputBody, which finds the body through this map and returns false
  // for an unknown index.
  m_inputBodys[m_bodyIndex] = body;
  if (m_bodyIndex == 0) SetActiveInputBody(0);
}

void ARInputController::OnFrame() {
  if (DartGameConfig::Platform != DartPlatform::AR) return;
  CheckMultiPeople();
}

void ARInputController::OnDestroy() {
  // A handler of 0 means nothing was subscribed.
  if (screenHandler_ != 0)
    if (ARSession* session = Session()) session->screenWatcher().Unsubscribe(screenHandler_);
  screenHandler_ = 0;
  SingletonMono<ARInputController>::OnDestroy();
}

// ------------------------------------------------------------------ queries

std::int32_t ARInputController::GetActiveHandIndex() const {
  const ARInputBody* body = m_activeInputBody.get();
  return body ? body->GetActiveHandIndex() : -1;
}

engine::vec2 ARInputController::GetActiveHandScreenPos3D() const {
  const ARInputBody* body = m_activeInputBody.get();
  return body ? body->GetActiveHandScreenPos3D() : engine::vec2(0.0f);
}

bool ARInputController::IsFireDart3D() const {
  const ARInputBody* body = m_activeInputBody.get();
  return body && body->IsFireDart3D();
}

EBodyTrackingState ARInputController::GetBodyTrackingState() const {
  const ARInputBody* body = m_activeInputBody.get();
  return body ? body->GetBodyTrackingState() : EBodyTrackingState::eBS_LostTracking;
}

bool ARInputController::IsPauseAction() const {
  const ARInputBody* body = m_activeInputBody.get();
  // A body with id 0 has no person to ask the tracker about, so it never counts as pausing.
  if (!body || !body->HasBody()) return false;
  const ar::Tracker* tracker = GetTracker();
  return tracker && tracker->GetBodyAction(body->GetARBody()) == ar::kBodyActionPause;
}

// ----------------------------------------------------------------- commands

bool ARInputController::SetActiveInputBody(std::int32_t userIndex) {
  auto it = m_inputBodys.find(userIndex);
  if (it == m_inputBodys.end() || !it->second) return false;
  ARInputBody* body = it->second.get();
  if (ARInputBody* old = m_activeInputBody.get(); old && old != body) {
    old->DeleteGestures();
    world().Destroy(old->object());
  }
  m_activeInputBody = body;
  m_activeBodyIndex = userIndex;
  for (std::size_t i = 0; i < gestureListeners->Count(); ++i)
    if (GestureListenerInterface* l = gestureListeners->At(i)) l->ResetData();
  return true;
}

void ARInputController::TogglePushDart(bool bEnable) {
  // Only enabling clears the gesture data; disabling leaves it as it is.
  if (bEnable) ResetGestureData();
}

void ARInputController::ResetGestureData() {
  for (std::size_t i = 0; i < gestureListeners->Count(); ++i)
    if (GestureListenerInterface* l = gestureListeners->At(i)) l->ResetData();
  if (ARInputBody* body = m_activeInputBody.get()) body->ResetPlayerGestures();
}

void ARInputController::ToggleARSession(bool bPause) {
  if (SessionObj) {
    if (ARSession* session = Session()) {
      ar::Tracker& tracker = session->tracker();
      if (bPause)
        tracker.Pause();
      else
        tracker.Resume();  // creates the session first when it has none
    }
  }
  // Records the requested state even when SessionObj is unset and the tracker was not touched.
  bARSessionEnable = !bPause;
  // Whole literals: every camera switch toggles the session, and a joined string would allocate.
  engine::Log::Info(bARSessionEnable ? "bARSessionEnableTrue" : "bARSessionEnableFalse");
}

// Picks the person for the active body from the number of people in the Tracking state. With none,
// the body loses its person; with one, it takes that person; with two, position decides.
void ARInputController::CheckMultiPeople() {
  ar::Tracker* tracker = GetTracker();
  if (!tracker) return;
  tracker->GetBodies(newBodys, ar::BodyQuery::All);
  m_peopleTrackedCount = 0;
  for (std::size_t i = 0; i < newBodys.size(); ++i) {
    if (tracker->GetTrackingState(newBodys[i]) != ar::EngineTrackingState::Tracking) continue;
    ++m_peopleTrackedCount;
    // Keeps the index of the last tracked entry, which is the only one when the count ends at 1.
    m_trackingNo = static_cast<std::int32_t>(i);
  }
  ARInputBody* active = m_activeInputBody.get();
  if (!active) return;

  if (m_peopleTrackedCount == 0) {
    // Id 0 makes HasBody false, so IsPauseAction answers false until someone is tracked again.
    active->AssignNewBody(ar::TrackedBody{});
  } else if (m_peopleTrackedCount == 1) {
    active->AssignNewBody(newBodys[static_cast<std::size_t>(m_trackingNo)]);
  } else if (m_peopleTrackedCount == 2) {
    // The first two listed people are compared, whichever two are tracked.
    tracker->GetSkeleton(newBodys[0], m_bodySkeletons1);
    // A count of 2 means the list has at least two entries, so indices 0 and 1 exist.
    tracker->GetSkeleton(newBodys[1], m_bodySkeletons2);
    const ar::JointSample* s1 = m_bodySkeletons1.find(J::Body_Center);
    const ar::JointSample* s2 = m_bodySkeletons2.find(J::Body_Center);
    // Without a finite centre for both people there is nothing to compare, so the body keeps its
    // present person.
    if (!s1 || !s2 || !engine::IsFinite(s1->coord3D) || !engine::IsFinite(s2->coord3D)) return;
    const vec3 c1 = s1->coord3D;
    const vec3 c2 = s2->coord3D;
    std::size_t pick = 0;
    // More than 0.5 apart sideways, the smaller distance from x = 0 wins: 0.2 against -0.9
    // compares 0.04 with 0.81 and picks the first. Otherwise the larger z wins, so -1.5 beats
    // -2.0. Squaring drops the sign of x.
    if (std::abs(c1.x - c2.x) > 0.5f)
      pick = c1.x * c1.x > c2.x * c2.x ? 1 : 0;  // nearer the camera's axis
    else
      pick = c1.z > c2.z ? 0 : 1;  // nearer the camera
    active->AssignNewBody(newBodys[pick]);
  }
  // Three or more: the active body keeps its person.
}

// ---------------------------------------------------- outside the frame flow

void ARInputController::StartSim() {
  // Recorded playback is started only on the body registered under index 0.
  auto it = m_inputBodys.find(0);
  if (it == m_inputBodys.end() || !it->second) return;
  it->second->StartTestData();
}

// Runs as a coroutine: SessionType and the tracker change only after the 0.1 second wait. The
// session is created before it is configured, and resumed only once the configuration for the
// chosen type is in.
engine::Sequence ARInputController::LatentSwitchSessionType(EARSessionType sessionType) {
  engine::Log::Info("SwitchSessionType:" + std::string(ToString(sessionType)));
  co_await engine::WaitSeconds{0.1f};
  SessionType = sessionType;
  if (ar::Tracker* tracker = GetTracker()) {
    tracker->Stop();
    tracker->CreateSession();
    if (sessionType == EARSessionType::e2D) tracker->Configure(AR2DSession);
    if (sessionType == EARSessionType::e3D) tracker->Configure(AR3DSession);
    tracker->UseAutomaticCameraTexture();
    tracker->Resume();
    // The screen watcher passes sizes on through its callback, so the current size is given to the
    // rebuilt session directly.
    tracker->SetDisplayGeometry(world().screenWidth(), world().screenHeight());
  }
  engine::SceneObject* session = SessionObj.get();
  engine::Log::Info("SwitchSessionType:" + (session ? session->name() : std::string()));
}

// Runs without end, checking every delay seconds whether the active body still has a tracked
// person and, if not, switching to the first registered body that has one.
engine::Sequence ARInputController::CheckTrackingBody(float delay) {
  for (;;) {
    // The wait stands at the top so that each continue below passes through it; otherwise the loop
    // would spin without yielding.
    co_await engine::WaitSeconds{delay};
    if (m_inputBodys.empty()) continue;
    const ar::Tracker* tracker = GetTracker();
    auto tracking = [&](const ARInputBody* body) {
      return body && body->HasBody() && tracker &&
             tracker->GetTrackingState(body->GetARBody()) == ar::EngineTrackingState::Tracking;
    };
    if (tracking(m_activeInputBody.get())) continue;
    for (const auto& [index, body] : m_inputBodys) {
      if (!tracking(body.get())) continue;
      // This destroys the former active body's object, so the search stops at the first match.
      SetActiveInputBody(index);
      break;
    }
  }
}

// Gives the active body the listed person whose centre has the largest z, so -1.4 beats -2.2.
// People without a valid, finite centre are passed over, and on a tie the earlier one stays. If
// nobody qualifies, the current person is kept.
void ARInputController::AssignNearestBody() {
  ARInputBody* active = m_activeInputBody.get();
  ar::Tracker* tracker = GetTracker();
  if (!active || !tracker) return;
  tracker->GetBodies(newBodys, ar::BodyQuery::All);
  // Starting value that any centre less than 1000 behind the origin on z will beat.
  float nearestZ = -1000.0f;
  bool found = false;
  ar::TrackedBody nearest{};
  for (const ar::TrackedBody body : newBodys) {
    tracker->GetSkeleton(body, m_bodySkeletons1);
    const ar::JointSample* centre = m_bodySkeletons1.find(J::Body_Center);
    if (!centre || !centre->valid3D || !engine::IsFinite(centre->coord3D)) continue;
    if (centre->coord3D.z > nearestZ) {
      nearestZ = centre->coord3D.z;
      nearest = body;
      found = true;
    }
  }
  if (found) active->AssignNewBody(nearest);
}

void ARInputController::RemoveInvalidBody(std::int32_t userIndex) {
  auto it = m_inputBodys.find(userIndex);
  if (it == m_inputBodys.end()) return;
  // The pointer is taken before the erase, which invalidates the iterator, because the object is
  // destroyed last.
  ARInputBody* body = it->second.get();
  // Cleared before the object goes, so the queries fall back to their neutral answers.
  if (body && m_activeInputBody == body) m_activeInputBody = nullptr;
  m_inputBodys.erase(it);
  if (body) world().Destroy(body->object());
}

void ARInputController::ShowSkeletonDebugView() {
  // The view waits for the match controller's camera; the scene's main
  // camera is not the one the match shows.
  engine::Camera* camera = MatchCamera();
  if (!camera) return;
  ar::Tracker* tracker = GetTracker();
  if (!tracker) return;
  // Asks only for people new in this frame, so nothing happens unless someone has just appeared.
  tracker->GetBodies(newBodys, ar::BodyQuery::NewThisFrame);
  if (newBodys.empty()) return;
  // This person and the camera below are what _CollectJointInfo and the two coordinate conversions
  // work with.
  m_body = newBodys.front();
  m_skeletonCamera = camera;
  if (debugViewTemplate) world().Instantiate(*debugViewTemplate, &object());
}

// ------------------------------------------------------------- 2D hand path

vec3 ARInputController::CalcJointWorldLoc(vec3 coord2D) const {
  const engine::Camera* camera = m_skeletonCamera.get();
  return camera ? camera->ViewportToWorldPoint(ImageToViewport(coord2D, 3.0f)) : vec3(0.0f);
}

vec3 ARInputController::CalcJointScreenLoc(vec3 coord2D) const {
  const engine::Camera* camera = m_skeletonCamera.get();
  if (!camera) return vec3(0.0f);
  vec3 screen = camera->ViewportToScreenPoint(ImageToViewport(coord2D, 0.0f));
  screen.z = 0.0f;
  return screen;
}

void ARInputController::_CollectJointInfo() {
  ar::Tracker* tracker = GetTracker();
  if (!tracker || m_body.id == 0 || tracker->GetTrackingState(m_body) != ar::EngineTrackingState::Tracking) return;
  tracker->GetSkeleton(m_body, m_bodySkeletons);
  // The hand and both speeds are cleared first, so a wrist missing from this frame's skeleton
  // reports no movement and cannot be the active hand.
  ActiveHandIndex = -1;
  Left_Wrist_MoveSpeed = vec3(0.0f);
  Right_Wrist_MoveSpeed = vec3(0.0f);
  const float dt = Time().deltaTime;
  for (const auto [joint, sample] : m_bodySkeletons) {
    const bool left = joint == J::Left_Wrist;
    if (!left && joint != J::Right_Wrist) continue;
    bool& found = left ? bFindLeftWrist : bFindRightWrist;
    if (!sample.valid2D) {
      found = false;
      continue;
    }
    vec3& loc = left ? Left_Wrist_Loc : Right_Wrist_Loc;
    vec3& last = left ? Last_Left_Wrist_Loc : Last_Right_Wrist_Loc;
    vec3& speed = left ? Left_Wrist_MoveSpeed : Right_Wrist_MoveSpeed;
    float& lastZ = left ? Last_Left_Wrist_Loc_Z : Last_Right_Wrist_Loc_Z;
    float& speedZ = left ? Left_Wrist_MoveSpeed_Z : Right_Wrist_MoveSpeed_Z;
    loc = CalcJointWorldLoc(sample.coord2D);
    // A zero frame time would divide by zero; the speed then keeps the zero set above.
    if (dt > 0.0f) speed = (loc - last) / dt;
    last = loc;
    // Depth speed comes from the 3D sample: z going from -1.50 to -1.45 in 0.02 s gives 2.5,
    // positive towards the camera.
    if (dt > 0.0f) speedZ = (sample.coord3D.z - lastZ) / dt;
    lastZ = sample.coord3D.z;
    // The higher wrist on screen wins.
    const vec3 screen = CalcJointScreenLoc(sample.coord2D);
    const std::int32_t hand = left ? 0 : 1;
    const std::int32_t other = left ? 1 : 0;
    // The first usable wrist is taken at once, and the second replaces it only if strictly higher.
    // With the left at y 400 and the right at 520, the right wins in either order; at equal
    // heights the first one stays.
    if (ActiveHandIndex == -1 || (ActiveHandIndex == other && screen.y > AvtiveHandLoc.y)) {
      AvtiveHandLoc = engine::vec2(screen.x, screen.y);
      ActiveHandIndex = hand;
    }
    // After a gap the stored last position is old, and the jump from it would look like a fast
    // movement.
    if (!found) {
      speed = vec3(0.0f);  // no velocity in the first frame after the wrist reappears
      found = true;
    }
  }
}

bool ARInputController::IsFireDart() const {
  const std::int32_t hand = GetActiveHandIndex();
  return (hand == 0 && Left_Wrist_MoveSpeed_Z >= JointSwipeThreshold) ||
         (hand == 1 && Right_Wrist_MoveSpeed_Z >= JointSwipeThreshold);
}
