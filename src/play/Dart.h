#pragma once
// A thrown dart. It never collides: the dart pool picks the target point and
// field at launch, and the dart flies a fixed parabola from where it was
// fired to that point. The flight clock starts at half the flight time, so
// only the second half of the arc is flown (flyTime / 2 seconds); when the
// clock runs out the dart sits exactly on the target and reports its
// landing, once, through the event hub. Before it is fired it takes the
// colour of the player about to throw.

#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "play/ArrowState.h"
#include "game/FieldType.h"
#include "game/PlayerIndex.h"

class Dart : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Dart)
 public:
  std::shared_ptr<const engine::Material> DartMat_Player1;  // flight colour of player 1 (template)
  std::shared_ptr<const engine::Material> DartMat_Player2;  // flight colour of player 2 (template)
  ArrowState currState = ArrowState::Spawn;
  engine::vec3 targetEndPos{0.0f};   // world units; the landing point
  float flySpeed = 0.0f;             // world units per second along the chord
  float flyHeight = 0.0f;            // world units; peak of the arc above the chord
  float flyTime = 0.0f;              // seconds for the whole arc
  float timeStep = 0.0f;             // seconds; the flight clock
  engine::vec3 moveStartLoc{0.0f};   // world units; where the arc starts
  engine::Ref<engine::MeshRenderer> FlightMesh;  // the feathers, coloured by player (template)
  std::int32_t DartScore = 0;                    // points reported at landing
  FieldType HitFieldType = FieldType::SINGLE;    // kind reported at landing
  engine::Ref<engine::MeshRenderer> HitDartFieldMesh;  // field mesh reported at landing, or none

  void DeclareFields(engine::Fields& f) override;

  // Starts the arc from the dart's current world position to targetPoint.
  // `speed` must be positive (world units per second); `height` in world units.
  void FireDart(engine::vec3 targetPoint, float speed, float height, PlayerIndex playerIndex,
                std::int32_t dartScore, FieldType fieldType, engine::MeshRenderer* dartFieldMesh);

  // The point of the arc at t (0 start, 1 target): the chord, raised by
  // t (1 - t) 4 height in world y.
  static engine::vec3 ArcPoint(engine::vec3 start, engine::vec3 end, float height, float t);

 protected:
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void onPlayerIndexChange(PlayerIndex playerIndex);
  void ApplyPlayerMaterial(PlayerIndex playerIndex);
  bool subscribed_ = false;
};
