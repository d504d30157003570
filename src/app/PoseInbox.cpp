#include "app/PoseInbox.h"

#include <cmath>

namespace app {

bool PoseInbox::Post(const float* values, int count, float aspect, double capturedAtMs) {
  const bool person = count == kPoseValues;
  if ((count != 0 && !person) || (person && values == nullptr) || !std::isfinite(aspect) || aspect <= 0.0f) {
    ++refused_;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) {
      ++refused_;
      return false;
    }
  }
  ++latest_.number;
  latest_.person = person;
  latest_.aspect = aspect;
  latest_.capturedAtMs = capturedAtMs;
  for (int i = 0; i < count; ++i) latest_.values[static_cast<std::size_t>(i)] = values[i];
  return true;
}

PoseInbox& PoseInbox::Instance() {
  static PoseInbox inbox;
  return inbox;
}

}  // namespace app
