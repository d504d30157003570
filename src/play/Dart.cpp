/*
 * Flies a fired dart along an arc and reports its landing. FireDart stores the path and the result
 * to report, then OnFrame moves the dart for as long as its state is Fly. Until it is fired, the
 * dart recolours itself whenever the hub announces a player change.
 */
#include "play/Dart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "game/GameEventManager.h"

void Dart::DeclareFields(engine::Fields& f) {
  f.Field("DartMat_Player1", DartMat_Player1);
  f.Field("DartMat_Player2", DartMat_Player2);
  f.Field("FlightMesh", FlightMesh);
}

void Dart::FireDart(engine::vec3 targetPoint, float speed, float height, PlayerIndex playerIndex,
                    std::int32_t dartScore, FieldType fieldType, engine::MeshRenderer* dartFieldMesh) {
  targetEndPos = targetPoint;
  flySpeed = speed;
  currState = ArrowState::Fly;
  flyHeight = height;
  moveStartLoc = transform().position();
  // Time comes from the straight chord, so a higher arc takes no longer: 3 units at 6 units per
  // second give 0.5 s.
  flyTime = glm::distance(targetPoint, moveStartLoc) / flySpeed;
  if (!(flySpeed > 0.0f) || !std::isfinite(flyTime)) {
    // A speed of 0 or below would never arrive and hold the match up: land at once.
    engine::Log::Warning("Dart '" + object().name() + "': fire speed must be above 0; it lands at once");
    flyTime = 0.0f;
  }
  timeStep = flyTime * 0.5f;
  DartScore = dartScore;
  HitFieldType = fieldType;
  HitDartFieldMesh = dartFieldMesh;
  ApplyPlayerMaterial(playerIndex);
}

engine::vec3 Dart::ArcPoint(engine::vec3 start, engine::vec3 end, float height, float t) {
  engine::vec3 p = start + (end - start) * t;
  // t (1 - t) peaks at 0.25, so the factor 4 lifts the middle by exactly `height` and both ends by
  // 0.
  p.y += t * (1.0f - t) * 4.0f * height;
  return p;
}

void Dart::OnFirstActive() {
  if (subscribed_) return;
  GameEventManager::onPlayerIndexChange.Subscribe(
      GameEventManager::OnPlayerIndexChange::Of<&Dart::onPlayerIndexChange>(this));
  subscribed_ = true;
}

void Dart::OnFrame() {
  if (currState != ArrowState::Fly) return;
  timeStep += Time().deltaTime;
  // A zero flight time (fired at its own position) lands at once; NaN would
  // never land, so it counts as arrived too.
  const float ratio = timeStep / flyTime;
  // With flyTime 0 the ratio is infinite, which clamp turns into 1, or NaN when deltaTime is 0
  // too, which clamp would let through.
  const float t = std::isnan(ratio) ? 1.0f : std::clamp(ratio, 0.0f, 1.0f);
  transform().SetPosition(ArcPoint(moveStartLoc, targetEndPos, flyHeight, t));
  if (t < 1.0f) return;
  transform().SetPosition(targetEndPos);
  // Leaving Fly before the event keeps the next frame from reporting the landing again.
  currState = ArrowState::Stationay;
  GameEventManager::dartReachBoard(&object(), DartScore, HitFieldType, HitDartFieldMesh.get());
}

void Dart::OnDestroy() {
  if (!subscribed_) return;
  // The hub's handler is bound to this dart, so it must not outlive it.
  GameEventManager::onPlayerIndexChange.Unsubscribe(
      GameEventManager::OnPlayerIndexChange::Of<&Dart::onPlayerIndexChange>(this));
  subscribed_ = false;
}

void Dart::onPlayerIndexChange(PlayerIndex playerIndex) {
  // A dart in flight or on the board keeps its thrower's colour when the turn passes.
  if (currState != ArrowState::Spawn) return;
  ApplyPlayerMaterial(playerIndex);
}

void Dart::ApplyPlayerMaterial(PlayerIndex playerIndex) {
  engine::MeshRenderer* flight = FlightMesh.get();
  if (!flight) return;
  if (playerIndex == PlayerIndex::Player_2) {
    flight->SetMaterial(DartMat_Player2);
  } else if (playerIndex == PlayerIndex::Player_1) {
    flight->SetMaterial(DartMat_Player1);
  }
}
