/*
 * Updates each stored performer with the sample time and appends an observation for those that are
 * listed.
 */
#include "ar/PerformerSource.h"

namespace ar {

std::size_t PerformerSource::Add(Performer performer) {
  performers_.push_back(std::move(performer));
  return performers_.size() - 1;
}

void PerformerSource::Sample(double now, std::vector<BodyObservation>& out) {
  for (std::size_t i = 0; i < performers_.size(); ++i) {
    Performer& p = performers_[i];
    p.Update(now);
    if (!p.Listed()) continue;
    BodyObservation obs;
    // The key follows the slot, so an unlisted performer does not shift the others' keys.
    obs.person = i + 1;
    obs.state = p.State();
    obs.skeleton = p.Skeleton();
    obs.action = p.Action();
    out.push_back(obs);
  }
}

}  // namespace ar
