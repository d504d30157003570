#pragma once
// The behaviour types the engine itself provides to scene files (cameras,
// renderers, colliders, audio sources, canvas controls, ...).

namespace engine {
class TypeRegistry;
void RegisterEngineBehaviours(TypeRegistry& types);
}  // namespace engine
