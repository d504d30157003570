#include "app/GameTypes.h"

#include "engine/TypeRegistry.h"
#include "l10n/L10nTypes.h"
#include "input/InputTypes.h"
#include "match/MatchTypes.h"
#include "play/PlayTypes.h"
#include "ui/UiTypes.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& types) {
  // Each game folder adds its register call here.
  l10n::RegisterL10nTypes(types);
  RegisterInputTypes(types);
  RegisterMatchTypes(types);
  RegisterPlayTypes(types);
  RegisterUiTypes(types);
}

}  // namespace app
