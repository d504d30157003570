#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ar/BodySource.h"
#include "ar/SessionTypes.h"
#include "ar/SkeletonMap.h"
#include "ar/TrackedBody.h"

namespace ar {

// Which bodies a body query lists.
enum class BodyQuery : int32_t {
  All = 0,       // every body the tracker lists this frame
  NewThisFrame,  // only bodies first seen in the latest frame
};

// The body tracker the game talks to: an AR session that takes one tracking
// frame from its source each time the game calls Update (once per engine
// frame), and answers the body queries from that frame.
//
// Queries never fail: an unknown handle reads as Stopped, with an empty
// skeleton and action code 0. Joints with a NaN or infinite coordinate are
// reported as not valid, whatever the source says.
class Tracker {
 public:
  explicit Tracker(std::unique_ptr<BodySource> source = nullptr);  // null: nobody in view

  // Replaces the source; the bodies of the old one are forgotten.
  void SetSource(std::unique_ptr<BodySource> source);
  BodySource* Source() const { return source_.get(); }
  // Hands the source back (to wrap it, say); the tracker sees nobody until given another.
  std::unique_ptr<BodySource> TakeSource();

  // --- session control ---
  void CreateSession();                  // NotCreated or Stopped -> Created
  void Configure(SessionConfig config);  // body tracking in 2D or 3D; default Body3D
  void UseAutomaticCameraTexture() { autoTexture_ = true; }  // let the tracker pick the camera texture
  void Resume();                         // creates the session first when needed; -> Running
  void Pause();                          // Running -> Paused
  void Stop();                           // -> Stopped; all bodies forgotten
  void Start(SessionConfig config = SessionConfig::Body3D);  // create, configure, auto texture, resume
  void SetDisplayGeometry(int width, int height) { display_ = {width, height}; }  // pixels

  SessionState State() const { return state_; }
  SessionConfig Config() const { return config_; }
  bool AutomaticCameraTexture() const { return autoTexture_; }
  DisplayGeometry Display() const { return display_; }

  // --- per frame ---
  // Takes a tracking frame at time `now` (seconds of the caller's clock) when
  // the session runs. Call it once per engine frame, before the game reads.
  void Update(double now);
  uint64_t FrameCount() const { return frames_; }  // tracking frames taken

  // --- body queries (what the game calls) ---
  // Empties `out`, then lists the bodies in the source's order.
  void GetBodies(std::vector<TrackedBody>& out, BodyQuery which = BodyQuery::All) const;
  EngineTrackingState GetTrackingState(TrackedBody body) const;
  // Empties `out`, then fills it with the joints reported for the body this frame.
  void GetSkeleton(TrackedBody body, SkeletonMap& out) const;
  int32_t GetBodyAction(TrackedBody body) const;  // kBodyActionNone for an unknown handle

 private:
  struct Body {
    TrackedBody handle;
    uint64_t person = 0;
    EngineTrackingState state = EngineTrackingState::Tracking;
    SkeletonMap skeleton;
    int32_t action = kBodyActionNone;
    bool isNew = false;
  };
  const Body* Find(TrackedBody body) const;
  void Forget();

  std::unique_ptr<BodySource> source_;
  SessionState state_ = SessionState::NotCreated;
  SessionConfig config_ = SessionConfig::Body3D;
  bool autoTexture_ = false;
  DisplayGeometry display_{};
  uint64_t frames_ = 0;
  uint32_t nextId_ = 1;
  std::vector<BodyObservation> frame_;  // scratch: this frame's observations
  std::vector<Body> bodies_;            // the listed bodies, source order
  std::vector<Body> next_;              // scratch for rebuilding bodies_
};

}  // namespace ar
