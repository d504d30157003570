#pragma once

#include <array>
#include <cstddef>

#include "ar/JointSample.h"
#include "ar/SkeletonPointName.h"

namespace ar {

// A body's skeleton: a map from joint to sample holding at most the fifteen
// joints. Fixed slots, so clearing and refilling it every frame never
// allocates. A joint the tracker did not report this frame is absent.
class SkeletonMap {
 public:
  struct Entry {
    SkeletonPointName joint;
    const JointSample& sample;
  };

  class Iterator {
   public:
    Iterator(const SkeletonMap* map, int index) : map_(map), index_(index) { Skip(); }
    Entry operator*() const { return {JointAt(index_), map_->samples_[Slot(index_)]}; }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    void Skip() {
      while (index_ < kJointCount && !map_->present_[Slot(index_)]) ++index_;
    }
    const SkeletonMap* map_;
    int index_;
  };

  void clear() { present_.fill(false); }
  bool empty() const { return size() == 0; }
  std::size_t size() const;
  bool contains(SkeletonPointName joint) const { return InRange(joint) && present_[Slot(joint)]; }

  // The joint's sample, or nullptr when the joint is absent.
  const JointSample* find(SkeletonPointName joint) const {
    return contains(joint) ? &samples_[Slot(joint)] : nullptr;
  }
  JointSample* find(SkeletonPointName joint) {
    return contains(joint) ? &samples_[Slot(joint)] : nullptr;
  }

  // Adds or replaces the joint's sample; joints out of range are ignored.
  // Inline: a sample built just before is copied straight from where it was
  // made (a call reads it back whole and waits on the stores just made).
  void set(SkeletonPointName joint, const JointSample& sample) {
    if (!InRange(joint)) return;
    samples_[Slot(joint)] = sample;
    present_[Slot(joint)] = true;
  }
  void erase(SkeletonPointName joint) {
    if (InRange(joint)) present_[Slot(joint)] = false;
  }

  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, kJointCount}; }

  friend bool operator==(const SkeletonMap& a, const SkeletonMap& b);

 private:
  static bool InRange(SkeletonPointName joint) {
    return JointIndex(joint) >= 0 && JointIndex(joint) < kJointCount;
  }
  static std::size_t Slot(SkeletonPointName joint) { return static_cast<std::size_t>(JointIndex(joint)); }
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

  std::array<JointSample, kJointCount> samples_{};
  std::array<bool, kJointCount> present_{};
};

}  // namespace ar
