/*
 * Checks the page's camera data and stores it for the game to fetch. Landmarks are unpacked into
 * one reused frame and posted to the shared mailbox, while the newest picture stays in the inbox
 * and is fetched by number.
 */
#include "app/PoseInbox.h"

#include <algorithm>
#include <cmath>

namespace app {

PoseInbox::PoseInbox() : mailbox_(std::make_shared<ar::PoseMailbox>()) {}

bool PoseInbox::Post(const float* values, int count, float aspect, double capturedAtMs) {
  const bool person = count == kPoseValues;
  // A count of 0 needs no pointer, but the aspect and time must still be valid. All checks come
  // before the first write, so a refused frame changes only the refusal count.
  bool ok = (count == 0 || person) && (!person || values != nullptr) && std::isfinite(aspect) && aspect > 0.0f &&
            std::isfinite(capturedAtMs);
  for (int i = 0; ok && person && i < count; ++i) ok = std::isfinite(values[i]);
  if (!ok) {
    ++refused_;
    return false;
  }
  frame_.number = ++posted_;
  frame_.person = person;
  frame_.aspect = aspect;
  for (int i = 0; i < kPoseLandmarks; ++i) {
    ar::PoseLandmark& l = frame_.landmarks[static_cast<std::size_t>(i)];
    if (!person) {
      // Clears the reused frame, so a nobody frame carries no landmarks of the previous person.
      l = {};
      continue;
    }
    const float* v = values + i * kPoseValuesPerLandmark;
    l.image = {v[0], v[1]};
    l.world = {v[2], v[3], v[4]};
    l.visibility = v[5];
    l.present = v[6] != 0.0f;
  }
  mailbox_->Post(frame_, capturedAtMs / 1000.0);
  return true;
}

bool PoseInbox::PostPicture(const std::uint8_t* rgba, int width, int height) {
  const bool none = width == 0 || height == 0;
  // Taking the picture away is decided first, so a null pointer is accepted when either side is 0.
  if (!none && (rgba == nullptr || width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide))
    return false;
  ++picture_.number;
  picture_.width = none ? 0 : width;
  picture_.height = none ? 0 : height;
  const std::size_t bytes = none ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  picture_.rgba.resize(bytes);  // keeps its capacity: the same size each camera frame allocates nothing
  if (bytes > 0) std::copy_n(rgba, bytes, picture_.rgba.data());
  return true;
}

const CameraFrame* PoseInbox::TakePicture(std::uint64_t& seen) const {
  // The number starts at 0, so a caller starting with 0 gets nothing before the first picture.
  if (picture_.number == seen) return nullptr;
  seen = picture_.number;
  return &picture_;
}

PoseInbox& PoseInbox::Instance() {
  static PoseInbox inbox;
  return inbox;
}

}  // namespace app
