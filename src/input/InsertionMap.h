#pragma once
// A small map that walks its entries in the order they were added (a
// std::map walks them by key). For the few bodies the input controller
// owns: lookups are linear.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class K, class V>
class InsertionMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // The value under `key`; a new entry goes last.
  V& operator[](const K& key) {
    if (auto it = find(key); it != end()) return it->second;
    return entries_.emplace_back(key, V{}).second;
  }
  iterator find(const K& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const K& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
  }
  std::size_t count(const K& key) const { return find(key) == end() ? 0u : 1u; }
  iterator erase(const_iterator it) { return entries_.erase(it); }
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<value_type> entries_;
};
