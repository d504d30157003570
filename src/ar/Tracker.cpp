/*
 * Turns a source's observations into bodies with lasting handles and answers queries about them.
 * While the session runs, Update samples the source into frame_, matches each observation to the
 * previous list by its person key, builds next_ and swaps it into bodies_. GetBodies and the
 * lookups by handle answer from that list only while the session is Running or Paused. Stopping
 * the session, or replacing or taking the source, empties the list, so people seen afterwards get
 * new handles.
 */
#include "ar/Tracker.h"

#include <cmath>

namespace ar {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bad numbers never reach the game as valid joints.
void SanitiseJoints(SkeletonMap& skeleton) {
  for (int i = 0; i < kJointCount; ++i) {
    JointSample* s = skeleton.find(JointAt(i));
    if (!s) continue;
    // Just the flag is cleared; the bad coordinates stay in the sample.
    if (!Finite(s->coord2D)) s->valid2D = false;
    if (!Finite(s->coord3D)) s->valid3D = false;
  }
}

// Not a limit: the vectors still grow past eight bodies.
constexpr std::size_t kReserveBodies = 8;

}  // namespace

Tracker::Tracker(std::unique_ptr<BodySource> source) : source_(std::move(source)) {
  frame_.reserve(kReserveBodies);
  bodies_.reserve(kReserveBodies);
  next_.reserve(kReserveBodies);
}

void Tracker::SetSource(std::unique_ptr<BodySource> source) {
  source_ = std::move(source);
  // A new source may reuse the old one's person keys, and without this a different person could
  // inherit a handle.
  Forget();
}

std::unique_ptr<BodySource> Tracker::TakeSource() {
  Forget();
  return std::move(source_);
}

void Tracker::CreateSession() {
  if (state_ == SessionState::NotCreated || state_ == SessionState::Stopped) state_ = SessionState::Created;
}

void Tracker::Configure(SessionConfig config) { config_ = config; }

void Tracker::Resume() {
  CreateSession();
  state_ = SessionState::Running;
}

void Tracker::Pause() {
  if (state_ == SessionState::Running) state_ = SessionState::Paused;
}

void Tracker::Stop() {
  state_ = SessionState::Stopped;
  Forget();
}

void Tracker::Start(SessionConfig config) {
  CreateSession();
  Configure(config);
  UseAutomaticCameraTexture();
  Resume();
}

// nextId_ keeps counting, so a person seen later does not take over a forgotten handle.
void Tracker::Forget() {
  bodies_.clear();
  next_.clear();
  frame_.clear();
}

void Tracker::Update(double now) {
  if (state_ == SessionState::Paused) {
    // No new frame: the bodies stay as they were, none of them is new.
    for (Body& b : bodies_) b.isNew = false;
    return;
  }
  if (state_ != SessionState::Running) return;
  ++frames_;
  frame_.clear();
  // With no source the frame stays empty, and everyone listed before is dropped.
  if (source_) source_->Sample(now, frame_);

  // Rebuild the list in the source's order, keeping the handle of every
  // person who was listed in the previous frame.
  next_.clear();
  for (BodyObservation& obs : frame_) {
    Body body;
    body.person = obs.person;
    // A source's Stopped becomes Paused here, which leaves Stopped to mean that the handle is not
    // listed.
    body.state = obs.state == EngineTrackingState::Tracking ? EngineTrackingState::Tracking
                                                            : EngineTrackingState::Paused;
    body.skeleton = obs.skeleton;
    SanitiseJoints(body.skeleton);
    body.action = obs.action;
    body.isNew = true;
    for (const Body& old : bodies_) {
      if (old.person == obs.person) {
        body.handle = old.handle;
        body.isNew = false;
        break;
      }
    }
    bool duplicate = false;
    for (const Body& taken : next_) duplicate = duplicate || taken.person == obs.person;
    if (duplicate) continue;  // a source listing one person twice: keep the first
    // The id is drawn after the duplicate check, so dropped entries use up no number: new keys 4,
    // 4, 7 with nextId_ at 1 get ids 1 and 2.
    if (body.isNew) body.handle = TrackedBody{nextId_++};
    next_.push_back(body);
  }
  // Swapping keeps the storage of both vectors for reuse; next_ holds the previous list until it
  // is next cleared.
  bodies_.swap(next_);
}

void Tracker::GetBodies(std::vector<TrackedBody>& out, BodyQuery which) const {
  out.clear();
  if (state_ != SessionState::Running && state_ != SessionState::Paused) return;
  for (const Body& b : bodies_)
    if (which == BodyQuery::All || b.isNew) out.push_back(b.handle);
}

const Tracker::Body* Tracker::Find(TrackedBody body) const {
  if (state_ != SessionState::Running && state_ != SessionState::Paused) return nullptr;
  for (const Body& b : bodies_)
    if (b.handle == body) return &b;
  return nullptr;
}

EngineTrackingState Tracker::GetTrackingState(TrackedBody body) const {
  const Body* b = Find(body);
  if (!b) return EngineTrackingState::Stopped;
  // The stored state is still the one from the last running frame, so the session's pause has to
  // override it.
  if (state_ == SessionState::Paused) return EngineTrackingState::Paused;
  return b->state;
}

void Tracker::GetSkeleton(TrackedBody body, SkeletonMap& out) const {
  out.clear();
  if (const Body* b = Find(body)) out = b->skeleton;
}

int32_t Tracker::GetBodyAction(TrackedBody body) const {
  const Body* b = Find(body);
  return b ? b->action : kBodyActionNone;
}

}  // namespace ar
