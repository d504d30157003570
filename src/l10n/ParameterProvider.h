#pragma once
// The base of behaviours that answer global parameters of translated texts:
// while live (enabled, on an active object) it is registered with its world's
// localisation, which asks the registered providers, in the order they were
// registered, for a parameter's value by name when it expands a text.
// Subclasses that override OnEnable or OnDisable call these first.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace l10n {

class ParameterProvider : public engine::Behaviour {
  ENGINE_BEHAVIOUR(ParameterProvider)
 public:
  // The parameter's value as text, or none when this provider does not answer it.
  virtual std::optional<std::string> GetParameterValue(std::string_view ParamName) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace l10n
