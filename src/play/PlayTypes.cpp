/*
 * Enters the behaviours of play in the type registry, one Register call per class, so that scene
 * files can name them. A new behaviour of this group needs its header included above and a line in
 * the function.
 */
#include "play/PlayTypes.h"

#include "engine/TypeRegistry.h"
#include "play/Dart.h"
#include "play/DartBoard.h"
#include "play/DartBoardBuilder.h"
#include "play/DartField.h"
#include "play/DartManager.h"
#include "play/DartCameraControl.h"
#include "play/EndCameraControl.h"
#include "play/Factory.h"
#include "play/HandController.h"
#include "play/HandVisibility.h"
#include "play/MoveFromTo.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "play/Splash.h"
#include "play/StartCamControl.h"

void RegisterPlayTypes(engine::TypeRegistry& types) {
  types.Register<Factory>();
  // DartManager derives from Factory yet has its own entry, so a scene can ask for either one.
  types.Register<DartManager>();
  types.Register<Dart>();
  types.Register<DartBoard>();
  types.Register<DartField>();
  types.Register<DartBoardBuilder>();
  types.Register<PlayerController>();
  types.Register<HandController>();
  types.Register<HandVisibility>();
  types.Register<MoveFromTo>();
  types.Register<SoundManager>();
  types.Register<Splash>();
  types.Register<StartCamControl>();
  types.Register<DartCameraControl>();
  types.Register<EndCameraControl>();
}
