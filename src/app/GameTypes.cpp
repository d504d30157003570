#include "app/GameTypes.h"

#include "engine/TypeRegistry.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& types) {
  // Each game folder adds its register call here.
  (void)types;
}

}  // namespace app
