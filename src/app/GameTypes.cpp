#include "app/GameTypes.h"

#include "engine/TypeRegistry.h"
#include "input/InputTypes.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& types) {
  // Each game folder adds its register call here.
  RegisterInputTypes(types);
}

}  // namespace app
