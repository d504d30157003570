#pragma once
// The points of a two-player turn, shown over the dart replay: what the turn
// collected (or "0 (Bust)" in red) and what the player still has to score.
// The panel springs open, then the number slides in.

#include <cstdint>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "ui/UI_Base.h"

class UI_CollectScore : public UI_Base {
  ENGINE_BEHAVIOUR(UI_CollectScore)
 public:
  engine::Ref<engine::Text> ScoreText;      // points collected in the turn
  engine::Ref<engine::Text> ScoreLeftText;  // points still to score
  engine::Ref<engine::Image> ScoreBg;       // the panel that opens

  void DeclareFields(engine::Fields& f) override;
  void InitThisUI() override;
  void StartThisUI() override;
  void ExitThisUI() override;

  // Called just before the screen opens.
  void UpdateScore(std::int32_t newScore, bool bBomb);

  engine::Sequence OpenAnim();
  engine::Sequence CloseAnim();

 private:
  engine::vec3 AnimBgStartScale{1.0f, 0.0f, 1.0f};
  engine::vec3 AnimBgEndScale{1.0f};
  engine::vec2 AnimTextStartPos{25.0f, 0.0f};  // the designed place, 25 units to the right
  engine::vec2 AnimTextEndPos{0.0f};           // the designed place
  engine::Color ScoreTextColor{1.0f, 1.0f, 1.0f, 0.0f};
};
