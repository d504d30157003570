#pragma once

#include <vector>

#include "ar/BodySource.h"
#include "ar/Performer.h"

namespace ar {

// Synthetic people in front of the camera, for tests and the demo. Each
// performer is one tracked person; they are listed in the order added.
class PerformerSource final : public BodySource {
 public:
  PerformerSource() = default;
  explicit PerformerSource(Performer performer) { Add(std::move(performer)); }

  // Adds a person; returns its index (also its key: index + 1).
  std::size_t Add(Performer performer);
  Performer& At(std::size_t index) { return performers_[index]; }
  std::size_t Count() const { return performers_.size(); }

  void Sample(double now, std::vector<BodyObservation>& out) override;

 private:
  std::vector<Performer> performers_;
};

}  // namespace ar
