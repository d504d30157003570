#pragma once
// Registers the match folder's behaviours for scene files.

namespace engine {
class TypeRegistry;
}

void RegisterMatchTypes(engine::TypeRegistry& types);
