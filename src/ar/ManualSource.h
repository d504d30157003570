#pragma once

#include <vector>

#include "ar/BodySource.h"

namespace ar {

// Frames set by hand, for tests of the body-input code: whatever was last
// set is reported every frame until it is changed.
class ManualSource final : public BodySource {
 public:
  // Replaces the people reported from the next frame on (list order is kept).
  void Set(std::vector<BodyObservation> bodies) { bodies_ = std::move(bodies); }
  std::vector<BodyObservation>& Bodies() { return bodies_; }  // edit in place

  void Sample(double, std::vector<BodyObservation>& out) override {
    out.insert(out.end(), bodies_.begin(), bodies_.end());
  }

 private:
  std::vector<BodyObservation> bodies_;
};

}  // namespace ar
