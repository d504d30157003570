#include "match/MatchTypes.h"

#include "engine/TypeRegistry.h"
#include "match/Enemy.h"
#include "match/EnemyManager.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"

void RegisterMatchTypes(engine::TypeRegistry& types) {
  types.Register<GameMain>();
  types.MarkOnePerScene(GameMain::kTypeName);  // a second match controller would fight the first over the managers
  types.Register<WaveManager>();
  types.Register<EnemyManager>();
  types.Register<Enemy>();
}
