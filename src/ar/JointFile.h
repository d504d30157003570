#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "ar/SkeletonPointName.h"

namespace ar {

// One recorded frame: the fifteen joints in camera space, metres.
using JointFrame = std::array<glm::vec3, kJointCount>;

// The recorded joint file ("Data/joint_xyz"): one frame per line, lines ended
// by a line feed, fields separated by single spaces. Fields 0 and 1 are not
// joint data (this game writes the frame number and the time in milliseconds);
// fields 2 to 46 are fifteen x y z triples in joint order, in millimetres, in a
// camera frame whose depth axis points away from the camera. Later fields are
// ignored. A triple (x, y, z) is the camera-space point (x, y, -z) / 1000.
inline constexpr int kJointFileFields = 47;  // fields a line needs at least

struct JointFileParse {
  std::vector<JointFrame> frames;  // the frames read, in file order
  std::size_t stoppedAtLine = 0;   // 1-based line that ended the loading; 0 when every line was read
  std::string error;               // why it stopped ("line 7: field 12 \"nan\" is not a number"); empty when not
};

// Reads frames until the text ends or a line is bad: fewer than 47 fields, or
// one of fields 0 to 46 that is not a finite decimal number ("nan" and "inf"
// are not; neither is an empty field between two spaces). The
// frames before a bad line stay loaded. The empty remainder after a final line
// feed is the end of the text, not a bad line; a carriage return before a line
// feed is taken as part of the line break.
JointFileParse ParseJointFile(std::string_view text);

// Appends one line (with its line feed) for `frame` to `out`: the frame
// number, the time in whole milliseconds, then the joints in millimetres with
// one decimal.
void AppendJointLine(std::string& out, long frameNumber, double timeSeconds, const JointFrame& frame);

}  // namespace ar
