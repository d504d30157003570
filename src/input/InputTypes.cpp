/*
 * Makes the body-input behaviours known to the type registry, which must happen before a scene
 * file naming them is loaded.
 */
#include "input/InputTypes.h"

#include "engine/TypeRegistry.h"
#include "input/ARInputBody.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "input/GestureListener.h"

void RegisterInputTypes(engine::TypeRegistry& types) {
  types.Register<ARInputController>();
  types.Register<ARInputBody>();
  types.Register<ARSession>();
  types.Register<GestureListener>();
}
