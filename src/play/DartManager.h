#pragma once
// The dart pool. On the hub's requireSpawnDart it casts the aim ray from the
// main camera through the aim point against the layer "Board", takes the
// field it meets (or 0 points when it meets none), takes a dart from the
// pool, puts it at the spawn point with a slightly random tilt and fires it
// at the target. A class-wide flag tells whether a dart is in the air; the
// landing event clears it.

#include <cstdint>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "play/Factory.h"
#include "game/FieldType.h"
#include "game/PlayerIndex.h"

namespace engine {
class MeshRenderer;
}

class DartManager : public Factory {
  ENGINE_BEHAVIOUR(DartManager)
 public:
  static constexpr float kAimDistance = 10.0f;  // world units the aim ray reaches
  static constexpr float kMissDistance = 0.35f; // world units in front of the camera where a miss lands

  float FireSpeed = 5.0f;    // world units per second, passed to FireDart
  float FireHeight = 0.05f;  // world units of arc, passed to FireDart
  static inline bool bDartFlying = false;  // a dart was fired and has not landed yet

  void DeclareFields(engine::Fields& f) override;

  static bool IsFlyingDart() { return bDartFlying; }

 protected:
  // Replaces the pool's own creation step: subscribes to the hub instead.
  void OnCreate() override;
  void OnDestroy() override;
  void OnAfterProduce(engine::SceneObject* obj) override;
  void OnBeforeRecycle(engine::SceneObject* obj) override;

 private:
  void onSpawnDart(engine::Transform* dartSpawnTrans, float x, float y, PlayerIndex playerIndex);
  void onDartReachBoard(engine::SceneObject* dart, std::int32_t dartScore, FieldType fieldType,
                        engine::MeshRenderer* dartFieldMesh);
  bool subscribed_ = false;
};
