/*
 * Answers two parameter names with a fresh string on each call and gives nullopt for other names;
 * without a player controller the current player reads as Player_1.
 */
#include "ui/DartLocalizeParameters.h"

#include "play/PlayerController.h"

std::optional<std::string> DartLocalizeParameters::GetParameterValue(std::string_view ParamName) {
  if (ParamName == "SWITCH_PLAYER_INDEX") {
    const PlayerController* player = PlayerController::Instance();
    const bool second = player && player->GetCurrentPlayerIndex() == PlayerIndex::Player_2;
    return std::string(second ? "Player_2" : "Player_1");
  }
  if (ParamName == "WINNER_PLAYER_INDEX") return std::string("Zorbix");
  return std::nullopt;
}
