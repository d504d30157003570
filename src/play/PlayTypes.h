#pragma once
// Behaviour types of the player, darts, board and cameras, by name, for scene files.

namespace engine {
class TypeRegistry;
}

void RegisterPlayTypes(engine::TypeRegistry& types);
