#include "match/MatchTypes.h"

#include "engine/TypeRegistry.h"
#include "match/Enemy.h"
#include "match/EnemyManager.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"

void RegisterMatchTypes(engine::TypeRegistry& types) {
  types.Register<GameMain>();
  types.Register<WaveManager>();
  types.Register<EnemyManager>();
  types.Register<Enemy>();
}
