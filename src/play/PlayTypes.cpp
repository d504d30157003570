#include "play/PlayTypes.h"

#include "engine/TypeRegistry.h"
#include "play/Dart.h"
#include "play/DartBoard.h"
#include "play/DartBoardBuilder.h"
#include "play/DartField.h"
#include "play/DartManager.h"
#include "play/Factory.h"

void RegisterPlayTypes(engine::TypeRegistry& types) {
  types.Register<Factory>();
  types.Register<DartManager>();
  types.Register<Dart>();
  types.Register<DartBoard>();
  types.Register<DartField>();
  types.Register<DartBoardBuilder>();
}
