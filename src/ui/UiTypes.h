#pragma once
// Registers the ui folder's behaviours for scene files.

namespace engine {
class TypeRegistry;
}

void RegisterUiTypes(engine::TypeRegistry& types);
