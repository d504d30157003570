#pragma once
// Registers the localisation layer's behaviours, so that scene files can name them.

namespace engine {
class TypeRegistry;
}

namespace l10n {
void RegisterL10nTypes(engine::TypeRegistry& types);
}
