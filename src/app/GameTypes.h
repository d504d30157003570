#pragma once
// Registers every behaviour type of the game, so that scene files can name
// them; and puts every class-wide slot of the game (the event hub, the
// scene singletons, the current camera) back to its first state, for a
// program that plays one world after another (tests, soak, fuzzing).

namespace engine {
class TypeRegistry;
}

namespace app {
void RegisterGameTypes(engine::TypeRegistry& types);
void ResetGameClassState();
}
