/*
 * Reads and writes recorded skeleton frames as lines of text. Parsing goes line by line and field
 * by field, stopping at the first bad line, and the writer produces lines the parser accepts. Both
 * convert between metres and millimetres and flip the sign of z, so a written frame reads back to
 * within its rounding.
 */
#include "ar/JointFile.h"

#include <cmath>

#include "engine/Number.h"

namespace ar {
namespace {

// A whole field as a finite number in plain decimal notation.
bool ParseNumber(std::string_view field, float& value) {
  return engine::ParseFloat(field, value) && std::isfinite(value);
}

std::string Describe(std::size_t line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

void AppendNumber(std::string& out, double value, int decimals) {
  char buffer[64];
  out.append(buffer, engine::FormatFixed(buffer, buffer + sizeof buffer, value, decimals));
}

}  // namespace

JointFileParse ParseJointFile(std::string_view text) {
  JointFileParse result;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++lineNumber;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Skips the line feed; when the last line has none, this passes the text's end and the loop
    // stops.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    JointFrame frame{};
    int field = 0;
    std::size_t start = 0;
    std::string error;
    while (error.empty()) {
      std::size_t space = line.find(' ', start);
      const std::string_view token = line.substr(start, space == std::string_view::npos ? line.npos : space - start);
      float value = 0.0f;
      // Fields past the required 47 are only counted, so they may hold any text.
      if (field < kJointFileFields && !ParseNumber(token, value)) {
        error = "field " + std::to_string(field) + " \"" + std::string(token.substr(0, 32)) +
                "\" is not a number";
        break;
      }
      if (field >= 2 && field < kJointFileFields) {
        // Field 12 gives joint 3 and axis 1, the y of the fourth joint.
        const int joint = (field - 2) / 3;
        const int axis = (field - 2) % 3;
        // Divided, not multiplied by 0.001f: whole millimetres give exact metres.
        frame[static_cast<std::size_t>(joint)][axis] = (axis == 2 ? -value : value) / 1000.0f;
      }
      ++field;
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    if (error.empty() && field < kJointFileFields)
      error = std::to_string(field) + " fields, a frame needs " + std::to_string(kJointFileFields);
    if (!error.empty()) {
      result.stoppedAtLine = lineNumber;
      result.error = Describe(lineNumber, error);
      return result;
    }
    // Reached only once the whole line has passed, so no partly filled frame is stored.
    result.frames.push_back(frame);
  }
  return result;
}

void AppendJointLine(std::string& out, long frameNumber, double timeSeconds, const JointFrame& frame) {
  out += std::to_string(frameNumber);
  out += ' ';
  out += std::to_string(std::lround(timeSeconds * 1000.0));
  for (const glm::vec3& p : frame) {
    const double mm[3] = {p.x * 1000.0, p.y * 1000.0, -p.z * 1000.0};
    for (double v : mm) {
      out += ' ';
      double rounded = std::round(v * 10.0) / 10.0;
      // Negative zero compares equal to zero, so this replaces it: -0.04 mm rounds to -0.0 and is
      // written as 0.0.
      if (rounded == 0.0) rounded = 0.0;  // never "-0.0"
      AppendNumber(out, rounded, 1);
    }
  }
  out += '\n';
}

}  // namespace ar
