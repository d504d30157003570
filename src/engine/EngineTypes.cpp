#include "engine/EngineTypes.h"

#include "engine/TypeRegistry.h"

namespace engine {

void RegisterEngineBehaviours(TypeRegistry& types) { (void)types; }

}  // namespace engine
