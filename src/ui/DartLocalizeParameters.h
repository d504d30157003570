#pragma once
// The game's answers to the global parameters of translated texts, while
// enabled: "SWITCH_PLAYER_INDEX" is the current player's name (Player_1 or
// Player_2); "WINNER_PLAYER_INDEX" is always "Zorbix".

#include "l10n/ParameterProvider.h"

class DartLocalizeParameters : public l10n::ParameterProvider {
  ENGINE_BEHAVIOUR(DartLocalizeParameters)
 public:
  std::optional<std::string> GetParameterValue(std::string_view ParamName) override;
};
