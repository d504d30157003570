#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "ar/BodySource.h"
#include "ar/PoseLandmarks.h"

namespace ar {

// The latest result of the camera's pose model, handed from the thread that
// receives it to the game's thread. Only the newest frame is kept: the game
// never falls behind the camera.
class PoseMailbox {
 public:
  // Any thread. `capturedAt`: steady-clock seconds when the camera took the frame.
  void Post(const PoseFrame& frame, double capturedAt);
  // Copies the latest frame into `out` when it is newer than `seen` (0 before
  // the first), updating `seen`; false when nothing new came.
  bool TakeNewer(uint64_t& seen, PoseFrame& out, double& capturedAt) const;
  uint64_t Posted() const;  // frames posted so far

 private:
  mutable std::mutex mutex_;
  PoseFrame latest_{};
  double capturedAt_ = 0.0;
  uint64_t number_ = 0;
};

// Whom the live camera sees.
enum class LiveStatus : int32_t {
  NoBody = 0,    // nobody in view (or the camera has not sent anything yet)
  Tracking = 1,  // a person, followed this frame
  Lost = 2,      // the person vanished or the camera stalled a moment ago: listed, Paused
};

// A live camera as a body source: each frame maps the mailbox's newest
// landmarks to one tracked person (MapPoseToSkeleton). Between camera frames
// the person keeps the last skeleton. When the model stops finding the
// person, or no frame comes for `staleAfter`, the person is Lost (listed as
// Paused) and, after `lostGrace` more, leaves the view; one who comes back
// is a new person.
class LiveSource final : public BodySource {
 public:
  struct Options {
    PoseMapping mapping{};
    double staleAfter = 0.5;  // seconds without a camera frame before a tracked person counts as lost
    double lostGrace = 0.5;   // seconds a lost person stays listed, as Paused
  };

  explicit LiveSource(std::shared_ptr<const PoseMailbox> mailbox) : LiveSource(std::move(mailbox), Options{}) {}
  LiveSource(std::shared_ptr<const PoseMailbox> mailbox, Options options);

  void Sample(double now, std::vector<BodyObservation>& out) override;

  LiveStatus Status() const { return status_; }
  const SkeletonMap& Skeleton() const { return skeleton_; }  // the person's latest joints
  uint64_t FramesTaken() const { return seen_; }             // camera frames posted up to the newest one used
  uint64_t FrameNumber() const { return frame_.number; }     // that frame's own number (PoseFrame::number)
  double CapturedAt() const { return capturedAt_; }          // steady-clock seconds of that frame's capture

 private:
  std::shared_ptr<const PoseMailbox> mailbox_;
  Options options_;
  PoseFrame frame_{};  // scratch: the frame taken from the mailbox
  SkeletonMap mapped_;  // scratch: that frame's joints
  SkeletonMap skeleton_;
  LiveStatus status_ = LiveStatus::NoBody;
  uint64_t seen_ = 0;
  uint64_t person_ = 0;
  double capturedAt_ = 0.0;
  double lastFresh_ = 0.0;   // caller's time of the last camera frame that showed the person
  double lostSince_ = 0.0;   // caller's time the person was lost
};

}  // namespace ar
