/*
 * Adds the text-translating behaviour to the registry that scene files use.
 */
#include "l10n/L10nTypes.h"

#include "engine/TypeRegistry.h"
#include "l10n/LocalizedText.h"

namespace l10n {

void RegisterL10nTypes(engine::TypeRegistry& types) { types.Register<LocalizedText>(); }

}  // namespace l10n
