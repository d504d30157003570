#pragma once
// Behaviour types that scene files may name, each with a factory.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  template <class T>
  void Register(std::string_view name = T::kTypeName) {
    Add(name, [] { return std::make_unique<T>(); });
  }
  void Add(std::string_view name, Factory factory) { factories_[std::string(name)] = std::move(factory); }

  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  std::unique_ptr<Behaviour> Make(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> Names() const;

  // A type a scene may hold only once (a match controller): the scene
  // loader refuses a second one, naming both.
  void MarkOnePerScene(std::string_view name) { onePerScene_.emplace(name); }
  bool IsOnePerScene(std::string_view name) const { return onePerScene_.find(name) != onePerScene_.end(); }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::set<std::string, std::less<>> onePerScene_;
};

}  // namespace engine
