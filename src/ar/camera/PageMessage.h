#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ar/PoseLandmarks.h"

namespace ar::camera {

// What the camera page says, one JSON text message at a time:
//   {"type":"pose","frame":N,"age":MS,"w":W,"h":H,"person":true,
//    "image":[x0,y0, x1,y1, ...], "world":[x0,y0,z0, ...], "vis":[v0, v1, ...]}
// (33 landmarks each; "age" is milliseconds from the camera frame to the
// message; a landmark given as null, or missing off the end, is absent),
//   {"type":"ready"} once the camera and the model are running,
//   {"type":"error","what":"camera"|"model","text":"..."} when they cannot start.
// Camera pictures come as binary messages of JPEG bytes instead.
struct PageMessage {
  enum class Kind { Pose, Ready, Error, Bad };
  Kind kind = Kind::Bad;
  PoseFrame pose{};      // Pose: the landmarks
  uint64_t frame = 0;    // Pose: the page's frame counter
  double ageMs = 0.0;    // Pose: milliseconds from the camera frame to the message, 0..10000
  std::string what;      // Error: "camera" or "model"
  std::string text;      // Error: the page's words (at most 200 bytes); Bad: why the message was refused
};

inline constexpr std::size_t kMaxPageText = 64 * 1024;  // bytes: longer text messages are refused unread

// Reads one text message. Never throws: anything malformed, oversized, of
// the wrong types or with absurd numbers is Kind::Bad with a reason.
PageMessage ParsePageMessage(std::string_view text);

}  // namespace ar::camera
