#include "ar/LiveSource.h"

#include <string>

#include "ar/BodyAction.h"
#include "engine/Log.h"

namespace ar {

void PoseMailbox::Post(const PoseFrame& frame, double capturedAt) {
  std::lock_guard lock(mutex_);
  latest_ = frame;
  capturedAt_ = capturedAt;
  ++number_;
}

bool PoseMailbox::TakeNewer(uint64_t& seen, PoseFrame& out, double& capturedAt) const {
  std::lock_guard lock(mutex_);
  if (number_ == seen) return false;
  seen = number_;
  out = latest_;
  capturedAt = capturedAt_;
  return true;
}

uint64_t PoseMailbox::Posted() const {
  std::lock_guard lock(mutex_);
  return number_;
}

LiveSource::LiveSource(std::shared_ptr<const PoseMailbox> mailbox, Options options)
    : mailbox_(std::move(mailbox)), options_(options) {}

void LiveSource::Sample(double now, std::vector<BodyObservation>& out) {
  if (mailbox_ && mailbox_->TakeNewer(seen_, frame_, capturedAt_)) {
    // A frame shows the person when the model found one and the body could
    // be placed in the room (some joint is 3D-valid); a frame that does not
    // keeps the last good skeleton.
    bool placed = false;
    if (MapPoseToSkeleton(frame_, options_.mapping, mapped_))
      for (const auto& entry : mapped_) placed = placed || entry.sample.valid3D;
    if (placed) {
      if (status_ == LiveStatus::NoBody) {
        ++person_;
        // Once a person, not once a frame: the player learns the camera sees them.
        engine::Log::Info("body: the camera sees a person (" + std::to_string(person_) + ")");
      }
      skeleton_ = mapped_;
      status_ = LiveStatus::Tracking;
      lastFresh_ = now;
    } else if (status_ == LiveStatus::Tracking) {
      status_ = LiveStatus::Lost;
      lostSince_ = now;
    }
  }
  if (status_ == LiveStatus::Tracking && now - lastFresh_ > options_.staleAfter) {
    status_ = LiveStatus::Lost;
    lostSince_ = now;
  }
  if (status_ == LiveStatus::Lost && now - lostSince_ > options_.lostGrace) {
    status_ = LiveStatus::NoBody;
    engine::Log::Info("body: the camera's person left the view");
  }
  if (status_ == LiveStatus::NoBody) return;

  BodyObservation obs;
  obs.person = person_;
  obs.state = status_ == LiveStatus::Tracking ? EngineTrackingState::Tracking : EngineTrackingState::Paused;
  obs.skeleton = skeleton_;
  obs.action = ClassifyBodyAction(skeleton_);
  out.push_back(obs);
}

}  // namespace ar
