#include "app/GameTypes.h"

#include "engine/TypeRegistry.h"
#include "l10n/L10nTypes.h"
#include "input/InputTypes.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& types) {
  // Each game folder adds its register call here.
  l10n::RegisterL10nTypes(types);
  RegisterInputTypes(types);
}

}  // namespace app
