/*
 * Lists the registered type names in sorted order, since the map is ordered.
 */
#include "engine/TypeRegistry.h"

namespace engine {

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

}  // namespace engine
