#pragma once
// The in-game display: the players' scores counting to their new totals, a
// points pop-up beside the score of the player who threw, the time left with
// its bar, the hits (single player) or the round (two players), whose turn
// it is on the name plates, a hint panel when nobody has scored for a
// while, and the last quarter of the pause gesture as a filling ring.
//
// The pop-up arrives (0.2 s), rests (1.5 s) and leaves (0.2 s); a new dart
// restarts it from arriving, whatever it was doing.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/SpriteSheet.h"
#include "engine/Text.h"
#include "tween/Tween.h"
#include "ui/UI_Base.h"

class UI_Play : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Play)
 public:
  engine::Ref<engine::Text> Score_Add;              // the points of the last dart
  engine::Ref<engine::Image> Score_Add_Image;       // the pop-up; its object is shown and hidden
  engine::Ref<engine::Text> Player1_Score, Player2_Score;
  engine::Ref<engine::Text> Player1_TimeLeft;       // whole seconds left
  engine::Ref<engine::Text> Round_Count;            // two players
  engine::Ref<engine::Text> Hit_Count_Text;         // single player: darts that scored
  engine::Ref<engine::Image> Player1_TimeLeftBar;   // filled with the time left
  engine::Ref<engine::Image> Player1_ScoreImage, Player2_ScoreImage;  // name plates
  engine::Ref<engine::SceneObject> Player1_ScorePanel, Player2_ScorePanel;
  engine::Ref<engine::SceneObject> RoundPanel, CountPanel, Time_Panel;
  engine::Ref<engine::SceneObject> Tutorial_Panel;  // the hint while play idles
  float ShowTurotialIntervalCheck = 6.0f;           // seconds without a dart before the hint shows
  engine::Ref<engine::SceneObject> Pause_Panel;
  engine::Ref<engine::Image> Pause_Progress_Image;

  void DeclareFields(engine::Fields& f) override;

  // Resets the texts, counters and name plates of the mode (0 single, 1 two players).
  void ConfigPlayMode(std::int32_t playMode);
  void RefreshScore(std::int32_t playerIndex, std::int32_t total_score, std::int32_t add_score, bool bBomb);
  void RefreshTime(float timeLeft);     // seconds; the bar is out of 60
  void RefreshTwoTime(float timeLeft);  // seconds; the bar is out of 45
  void RefreshPlayerTurn(std::int32_t newPlayer);
  void ShowPauseProgress(float progress);  // 0..1; only the last quarter shows
  void RefreshScoreEffect(std::int32_t playerIndex, std::int32_t total_score);

  engine::Sequence ChangeScoreEffect(engine::Text* scoreText, std::int32_t score1, std::int32_t score2);
  engine::Sequence LatentHideScoreAdd(float delay);

  std::int32_t GetRoundCount() const { return round_count; }
  std::int32_t GetHitCount() const { return Hit_Count; }

  void InitThisUI() override;

 protected:
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  void ShowPlate(const engine::Ref<engine::Image>& plate, const char* sprite);
  void HidePopup();
  void KillPopupTweens();

  tween::Tween Tween_ScoreChange, Tween_ScoreChange_1, Tween_ScoreChange_2;  // arriving
  std::array<tween::Tween, 3> leaveTweens_;                                  // leaving
  engine::vec2 AnchorPos_1{-160.0f, 139.0f};  // the pop-up's rest beside player 1's score
  engine::vec2 AnchorPos_2{-160.0f, 93.0f};   // beside player 2's score
  engine::vec2 moveEndPos{0.0f};
  engine::vec2 moveStartPos{0.0f};
  double LastUpdateTime = 0.0;  // real seconds when the last dart was shown
  std::int32_t LastPlayer1Score = 0, LastPlayer2Score = 0;  // what each score text counts towards
  std::array<std::int32_t, 2> shown_{};  // what each score text shows now
  std::int32_t Hit_Count = 0;
  std::shared_ptr<const engine::SpriteSheet> LoadSpriteAtlas;  // "SpriteAtlas/DistanceAtlas"
  std::int32_t round_count = 1;
};
