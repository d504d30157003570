#pragma once
// The game's one publish/subscribe hub: twelve events, each a list of
// handlers with a raise operation named after it. Raisers don't know their
// listeners; the match controller is driven almost entirely through here.
//
//   GameEventManager::onDartReachBoard.Subscribe(
//       GameEventManager::OnDartReachBoard::Of<&GameMain::onDartReachBoard>(this));
//   GameEventManager::dartReachBoard(dart, 60, FieldType::TRIPLE, mesh);

#include <cstdint>

#include "game/HubEvent.h"
#include "game/FieldType.h"
#include "game/PlayerIndex.h"
#include "game/MenuIdentifier.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine

class GameEventManager {
 public:
  // Handler types.
  using OnRequireSpawnDart = HubEvent<engine::Transform*, float, float, PlayerIndex>::Handler;
  using OnDamageEvent = HubEvent<engine::SceneObject*, engine::SceneObject*>::Handler;
  using OnDartReachBoard = HubEvent<engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*>::Handler;
  using OnPlayerIndexChange = HubEvent<PlayerIndex>::Handler;
  using OnSwitchPlayerInput = HubEvent<>::Handler;
  using OnPauseGame = HubEvent<>::Handler;
  using OnCloseTutorial = HubEvent<MenuIdentifier>::Handler;
  using OnStartCamEnd = HubEvent<>::Handler;
  using OnReadyEnd = HubEvent<>::Handler;
  using OnDartCamEnd = HubEvent<>::Handler;
  using OnStageCamEnd = HubEvent<>::Handler;

  // The events: each lives as long as the process and starts empty.
  static inline HubEvent<engine::Transform*, float, float, PlayerIndex> onRequireSpawnDart;
  static inline HubEvent<engine::SceneObject*, engine::SceneObject*> onDamageEvent;
  static inline HubEvent<engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*> onDartReachBoard;
  static inline HubEvent<PlayerIndex> onPlayerIndexChange;
  static inline HubEvent<> onSwitchPlayerInput;
  static inline HubEvent<> onPauseGame;
  static inline HubEvent<MenuIdentifier> onCloseTutorial;
  static inline HubEvent<> onStartCamEnd;
  static inline HubEvent<> onShowCamEnd;  // handlers of type OnStartCamEnd
  static inline HubEvent<> onReadyEnd;
  static inline HubEvent<> onDartCamEnd;
  static inline HubEvent<> onStageCamEnd;

  // Raise operations. `dartSpawnTrans` is where the new dart is placed; x, y
  // the aim point in screen pixels.
  static void requireSpawnDart(engine::Transform* dartSpawnTrans, float x, float y, PlayerIndex playerIndex) {
    onRequireSpawnDart.Raise(dartSpawnTrans, x, y, playerIndex);
  }
  static void damageEvent(engine::SceneObject* causer, engine::SceneObject* receiver) {
    onDamageEvent.Raise(causer, receiver);
  }
  static void dartReachBoard(engine::SceneObject* dart, std::int32_t dartScore, FieldType fieldType,
                             engine::MeshRenderer* dartFieldMesh) {
    onDartReachBoard.Raise(dart, dartScore, fieldType, dartFieldMesh);
  }
  static void playerIndexChange(PlayerIndex playerIndex) { onPlayerIndexChange.Raise(playerIndex); }
  static void switchPlayerInput() { onSwitchPlayerInput.Raise(); }
  static void pauseGame() { onPauseGame.Raise(); }
  static void closeTutorial(MenuIdentifier menuIdentifier) { onCloseTutorial.Raise(menuIdentifier); }
  static void startCamEnd() { onStartCamEnd.Raise(); }
  static void showCamEnd() { onShowCamEnd.Raise(); }
  static void readyEnd() { onReadyEnd.Raise(); }
  static void dartCamEnd() { onDartCamEnd.Raise(); }
  static void stageCamEnd() { onStageCamEnd.Raise(); }

  // Empties every list (tests that run several worlds in one process).
  static void ClearAll();
};
