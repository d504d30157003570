#pragma once
// What the page's camera hands the game in the browser: each frame's body
// landmarks from the pose model, and the camera's picture for the AR view.
// This is the transport only: the landmarks go into the same mailbox the
// desktop's webcam fills, and the same live source maps them to the fifteen
// joints (ar::MapPoseToSkeleton).

#include <cstdint>
#include <memory>
#include <vector>

#include "ar/LiveSource.h"

namespace app {

// The pose model's 33 landmarks, seven numbers each: image x and y (0..1,
// y down), world x, y, z (metres from the middle of the hips, y down, z away
// from the camera), visibility (0..1), then presence (1 or 0).
inline constexpr int kPoseLandmarks = 33;
inline constexpr int kPoseValuesPerLandmark = 7;
inline constexpr int kPoseValues = kPoseLandmarks * kPoseValuesPerLandmark;
static_assert(kPoseLandmarks == ar::kPoseLandmarkCount);

// The camera's picture as the page reads it: RGBA bytes, top row first;
// width 0: no picture (the camera went away).
struct CameraFrame {
  std::uint64_t number = 0;  // counted by the inbox, from 1
  int width = 0;             // pixels
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class PoseInbox {
 public:
  PoseInbox();

  // Takes one frame's landmarks; `values` holds count numbers (kPoseValues
  // for a person, 0 for nobody). `capturedAtMs` is the page's clock
  // (performance.now), which is the game's steady clock in a browser. A
  // frame of another size, an aspect that is no picture's, or a number that
  // is not finite is refused whole: false, and the mailbox keeps the last.
  bool Post(const float* values, int count, float aspect, double capturedAtMs);
  // Where the live source takes the frames from.
  std::shared_ptr<const ar::PoseMailbox> Mailbox() const { return mailbox_; }
  std::uint64_t Refused() const { return refused_; }

  // Takes the camera's picture (`rgba` holds width*height*4 bytes, top row
  // first), or none with width 0. A picture of no sensible size
  // (more than kMaxPictureSide a side) is refused: false.
  bool PostPicture(const std::uint8_t* rgba, int width, int height);
  // The newest picture when it is newer than `seen` (0 before the first),
  // updating `seen`; none otherwise. Valid until the next PostPicture.
  const CameraFrame* TakePicture(std::uint64_t& seen) const;

  // The page's camera has stopped for good (refused, missing, unplugged):
  // the game stops looking for a body.
  void End() { ended_ = true; }
  bool Ended() const { return ended_; }

  static constexpr int kMaxPictureSide = 4096;  // pixels

  static PoseInbox& Instance();

 private:
  std::shared_ptr<ar::PoseMailbox> mailbox_;
  ar::PoseFrame frame_{};  // scratch: the landmarks being posted
  std::uint64_t posted_ = 0;
  std::uint64_t refused_ = 0;
  bool ended_ = false;
  CameraFrame picture_;
};

}  // namespace app
