/*
 * Keeps a timeline sorted by start time, turning each leave into a walk and timing walks as they
 * are added, so the order of calls decides where each walk is taken to begin.
 */
#include "ar/PerformerScript.h"

#include <algorithm>
#include <type_traits>

#include <glm/geometric.hpp>

namespace ar {

double SequenceDuration(const Action& action) {
  return std::visit(
      [](const auto& a) -> double {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::WalkTo> || std::is_same_v<T, act::Leave> ||
                      std::is_same_v<T, act::Wait>)
          return a.duration;
        else if constexpr (std::is_same_v<T, act::Throw>)
          return a.aimReach + a.aimHold + a.cock + a.settle + a.thrust + a.followThrough + a.recover;
        else if constexpr (std::is_same_v<T, act::HideJoint>)
          return 0.0;
        else
          return a.reach + a.hold;
      },
      action);
}

// 3.5 m takes about 3.9 s; anything under 0.72 m takes 0.8 s.
double WalkDuration(float metres) { return std::max(0.8, static_cast<double>(metres) / 0.9); }

PerformerScript& PerformerScript::At(double start, Action action) {
  // Resolve walks against the place the previous walks lead to.
  if (auto* leave = std::get_if<act::Leave>(&action)) {
    const act::WalkTo walk{place_ + glm::vec2(leave->side > 0.0f ? 3.5f : -3.5f, 0.0f), leave->duration};
    action = walk;
  }
  if (auto* walk = std::get_if<act::WalkTo>(&action)) {
    if (walk->duration <= 0.0) walk->duration = WalkDuration(glm::distance(place_, walk->place));
    place_ = walk->place;
  }
  // An action placed early never pulls the end back: with the end at 5, a one-second wait at 1
  // leaves it at 5.
  cursor_ = std::max(cursor_, start + SequenceDuration(action));
  // Equal starts go after existing ones, so adding at the current time doesn't shift actions a
  // performer has already counted past.
  auto pos = std::upper_bound(actions_.begin(), actions_.end(), start,
                              [](double t, const TimedAction& a) { return t < a.start; });
  actions_.insert(pos, TimedAction{start, std::move(action)});
  return *this;
}

PerformerScript& PerformerScript::Then(Action action) { return At(cursor_, std::move(action)); }

void PerformerScript::CutAfter(double time) {
  // An action starting exactly at the cut stays.
  std::erase_if(actions_, [time](const TimedAction& a) { return a.start > time; });
  cursor_ = time;
}

}  // namespace ar
