/*
 * Replaces the handler list of each of the twelve events with none; a raise already running
 * finishes on its loaded list.
 */
#include "game/GameEventManager.h"

void GameEventManager::ClearAll() {
  onRequireSpawnDart.Clear();
  onDamageEvent.Clear();
  onDartReachBoard.Clear();
  onPlayerIndexChange.Clear();
  onSwitchPlayerInput.Clear();
  onPauseGame.Clear();
  onCloseTutorial.Clear();
  onStartCamEnd.Clear();
  onShowCamEnd.Clear();
  onReadyEnd.Clear();
  onDartCamEnd.Clear();
  onStageCamEnd.Clear();
}
