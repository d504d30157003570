#pragma once
// Registers every behaviour type of the game, so that scene files can name them.

namespace engine {
class TypeRegistry;
}

namespace app {
void RegisterGameTypes(engine::TypeRegistry& types);
}
