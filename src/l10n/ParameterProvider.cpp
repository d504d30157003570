/*
 * Registers the provider with its world's localisation on enable and withdraws it on disable.
 */
#include "l10n/ParameterProvider.h"

#include "l10n/Localization.h"

namespace l10n {

void ParameterProvider::OnEnable() { Localization::Of(world()).AddProvider(*this); }
void ParameterProvider::OnDisable() { Localization::Of(world()).RemoveProvider(*this); }

}  // namespace l10n
