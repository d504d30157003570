#pragma once
// Registers the body-input behaviours for scene files.

namespace engine {
class TypeRegistry;
}

void RegisterInputTypes(engine::TypeRegistry& types);
