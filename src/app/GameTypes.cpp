/*
 * Gathers the per-folder type registration and the class-wide resets behind two calls. OpenWorld
 * registers the types before it loads a scene, since the scene names them.
 */
#include "app/GameTypes.h"

#include "engine/TypeRegistry.h"
#include "game/GameEventManager.h"
#include "input/ARInputController.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "ui/UIManager.h"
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

void ResetGameClassState() {
  // These slots belong to classes, not to a world, so a new world would otherwise start with what
  // the last one left in them.
  GameEventManager::ClearAll();
  UIManager::ResetClassState();
  PlayerController::ResetClassState();
  Factory::ResetClassState();
  SoundManager::ResetClassState();
  WaveManager::ResetClassState();
  ARInputController::ResetClassState();
  GameMain::CurrentCam = nullptr;
}

}  // namespace app
