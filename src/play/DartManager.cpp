/*
 * Turns a request to throw into a dart in flight. onSpawnDart casts a ray from the camera through
 * the given screen point, reads the points and kind of the field it meets, takes a dart from the
 * factory and fires it with that result. The score is therefore settled when the dart is thrown,
 * not when it lands. bDartFlying is set once a dart is fired and cleared when the event for
 * reaching the board arrives.
 */
#include "play/DartManager.h"

#include <cstdio>

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Number.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "play/Dart.h"
#include "play/DartField.h"

namespace {

using SpawnHandler = GameEventManager::OnRequireSpawnDart;
using ReachHandler = GameEventManager::OnDartReachBoard;

// Shortest text that reads back as the same float ("640", "360.5", "0.1").
void FormatFloat(char* out, std::size_t size, float v) {
  *engine::FormatFloat(out, out + size - 1, v) = '\0';
}

}  // namespace

void DartManager::DeclareFields(engine::Fields& f) {
  Factory::DeclareFields(f);
  f.Field("FireSpeed", FireSpeed);
  f.Field("FireHeight", FireHeight);
}

void DartManager::OnCreate() {
  // The flag keeps a repeated call from subscribing twice, which would spawn two darts for one
  // request.
  if (subscribed_) return;
  GameEventManager::onRequireSpawnDart.Subscribe(SpawnHandler::Of<&DartManager::onSpawnDart>(this));
  GameEventManager::onDartReachBoard.Subscribe(ReachHandler::Of<&DartManager::onDartReachBoard>(this));
  subscribed_ = true;
}

void DartManager::OnDestroy() {
  if (subscribed_) {
    GameEventManager::onRequireSpawnDart.Unsubscribe(SpawnHandler::Of<&DartManager::onSpawnDart>(this));
    GameEventManager::onDartReachBoard.Unsubscribe(ReachHandler::Of<&DartManager::onDartReachBoard>(this));
    subscribed_ = false;
  }
  // The base class cleans up last, after this object's handlers have come off the events.
  Factory::OnDestroy();
}

void DartManager::OnAfterProduce(engine::SceneObject* obj) { obj->SetActive(true); }

void DartManager::OnBeforeRecycle(engine::SceneObject* obj) { obj->SetActive(false); }

void DartManager::onSpawnDart(engine::Transform* dartSpawnTrans, float x, float y, PlayerIndex playerIndex) {
  // Log lines are formatted on the stack: a throw allocates nothing.
  char line[160];
  char xs[32];
  char ys[32];
  FormatFloat(xs, sizeof xs, x);
  FormatFloat(ys, sizeof ys, y);
  std::snprintf(line, sizeof line, "Spawn Dart!:%s,%s", xs, ys);
  engine::Log::Info(line);

  // These defaults stand unless the ray meets a field: a miss flies as a SINGLE worth 0 with no
  // mesh.
  engine::vec3 target{0.0f};
  std::int32_t score = 0;
  FieldType kind = FieldType::SINGLE;
  engine::MeshRenderer* fieldMesh = nullptr;

  engine::Camera* camera = engine::Camera::Main(world());
  engine::RaycastHit hit;
  if (camera) {
    const engine::Ray ray = camera->ScreenPointToRay(engine::vec3(x, y, 0.0f));
    if (engine::Physics::Raycast(world(), ray, kAimDistance, "Board", hit)) {
      target = hit.point;
      if (engine::SceneObject* hitObject = hit.object()) {
        // A collider on the board layer without a DartField, such as the board's back, still gives
        // the target point but leaves the score at 0.
        if (const DartField* field = hitObject->Get<DartField>()) {
          score = field->score;
          kind = field->fieldType;
          fieldMesh = hitObject->Get<engine::MeshRenderer>();
        }
      }
      const std::string_view kindName = DartField::FieldTypeName(kind);
      // A string_view need not end in a zero, so its length is passed as the precision, which
      // printf requires to be an int. A treble 20 logs as "!!!TRIPLE60(" and the point.
      std::snprintf(line, sizeof line, "!!!%.*s%d(%.4f, %.4f, %.4f)", static_cast<int>(kindName.size()),
                    kindName.data(), static_cast<int>(score), static_cast<double>(target.x),
                    static_cast<double>(target.y), static_cast<double>(target.z));
      engine::Log::Info(line);
    } else {
      engine::Log::Info("No valid dart target!!");
      // The dart still needs somewhere to fly, so it aims at a point far along the same ray.
      target = ray.origin + ray.direction * kMissDistance;
    }
  } else {
    // No camera to aim from: the dart lands where it appears, for 0 points,
    // so the match still counts the throw.
    engine::Log::Warning("No valid dart target!! (no main camera: tag the game camera \"MainCamera\")");
    // Without a spawn transform either, the target stays at the world origin.
    if (dartSpawnTrans) target = dartSpawnTrans->position();
  }

  engine::SceneObject* dartObject = Produce();
  // No dart, no flight: bDartFlying keeps its value.
  if (!dartObject) return;
  // Without a spawn transform the dart starts from wherever the factory left it.
  if (dartSpawnTrans) dartObject->transform().SetPosition(dartSpawnTrans->position());
  // Each dart gets its own tilt of 5 to 10 degrees and its own roll of up to 90.
  const float tiltX = world().random().Range(5.0f, 10.0f);
  const float spinZ = world().random().Range(0.0f, 90.0f);
  dartObject->transform().SetLocalEulerAngles(engine::vec3(tiltX, 0.0f, spinZ));
  Dart* dart = dartObject->Get<Dart>();
  // The behaviour may sit on a child of the template instead of its root.
  if (!dart) dart = dartObject->GetInChildren<Dart>(true);
  if (!dart) {
    engine::Log::Error("DartManager: the dart template has no Dart behaviour");
    return;
  }
  dart->FireDart(target, FireSpeed, FireHeight, playerIndex, score, kind, fieldMesh);
  bDartFlying = true;
}

// Only the end of the flight matters here; the landing itself is the match's.
void DartManager::onDartReachBoard(engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*) {
  bDartFlying = false;
}
