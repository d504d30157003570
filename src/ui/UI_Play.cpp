/*
 * Draws the state of a running match. A dart enters through RefreshScore, which restarts the
 * pop-up; once that has arrived, its callback schedules the hide and starts the count of the score
 * text. The count records each number it writes in shown_, which is where the next count begins.
 * ConfigPlayMode resets the counters, texts and plates, so it belongs before the first update of a
 * match. Time, turn and pause updates come in separately and redraw their own parts.
 */
#include "ui/UI_Play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Fields.h"
#include "engine/World.h"
#include "match/GameMain.h"
#include "play/PlayerController.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  // OnFrame calls this every frame, so the object is touched only when its state has to change.
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& t, std::int32_t value) {
  if (t) t->text = std::to_string(value);  // short numbers stay in the string's own buffer
}

}  // namespace

void UI_Play::DeclareFields(engine::Fields& f) {
  f.Field("Score_Add", Score_Add);
  f.Field("Score_Add_Image", Score_Add_Image);
  f.Field("Player1_Score", Player1_Score);
  f.Field("Player2_Score", Player2_Score);
  f.Field("Player1_TimeLeft", Player1_TimeLeft);
  f.Field("Round_Count", Round_Count);
  f.Field("Hit_Count_Text", Hit_Count_Text);
  f.Field("Player1_TimeLeftBar", Player1_TimeLeftBar);
  f.Field("Player1_ScoreImage", Player1_ScoreImage);
  f.Field("Player2_ScoreImage", Player2_ScoreImage);
  f.Field("Player1_ScorePanel", Player1_ScorePanel);
  f.Field("Player2_ScorePanel", Player2_ScorePanel);
  f.Field("RoundPanel", RoundPanel);
  f.Field("CountPanel", CountPanel);
  f.Field("Time_Panel", Time_Panel);
  f.Field("Tutorial_Panel", Tutorial_Panel);
  f.Field("ShowTurotialIntervalCheck", ShowTurotialIntervalCheck);
  f.Field("Pause_Panel", Pause_Panel);
  f.Field("Pause_Progress_Image", Pause_Progress_Image);
}

void UI_Play::InitThisUI() { LoadSpriteAtlas = world().resources().Load<engine::SpriteSheet>("SpriteAtlas/DistanceAtlas"); }

void UI_Play::OnFirstActive() {
  if (Score_Add_Image) Score_Add_Image->object().SetActive(false);
}

void UI_Play::OnFrame() {
  PlayerController* player = PlayerController::Instance();
  // RefreshScore renews LastUpdateTime for any add_score of 0 or more, so a dart worth nothing
  // also puts the hint off.
  const bool idle = RealTime() - LastUpdateTime > ShowTurotialIntervalCheck;
  Show(Tutorial_Panel, idle && player && player->IsPlaying());
}

// A missing plate or atlas leaves the picture as it was.
void UI_Play::ShowPlate(const engine::Ref<engine::Image>& plate, const char* sprite) {
  if (plate && LoadSpriteAtlas) plate->sprite = LoadSpriteAtlas->GetSprite(sprite);
}

void UI_Play::ConfigPlayMode(std::int32_t playMode) {
  // A pop-up still up from the last match goes.
  HidePopup();
  // The configured match, not fixed numbers: a scene may set other ones.
  GameMain* game = world().FindFirst<GameMain>(true);
  const std::int32_t target = game ? game->TargetScore_TwoMode : 301;
  const float roundTime = game ? game->RoundTime_Single : 60.0f;
  // A mode other than 0 or 1 gets no further than hiding the pop-up.
  if (playMode == 1) {
    round_count = 1;
    SetText(Round_Count, 1);
    Show(CountPanel, false);
    Show(Player2_ScorePanel, true);
    Show(RoundPanel, true);
    SetText(Player1_Score, target);
    SetText(Player2_Score, target);
    LastPlayer1Score = LastPlayer2Score = target;
    // Has to match the texts just written, because the first count starts here: at a target of
    // 301, a total of 241 counts down from 301.
    shown_ = {target, target};
    ShowPlate(Player1_ScoreImage, "player1");
    ShowPlate(Player2_ScoreImage, "player2_meixuan");
  } else if (playMode == 0) {
    Show(Time_Panel, true);
    SetText(Player1_TimeLeft, static_cast<std::int32_t>(std::ceil(roundTime)));
    Show(Player2_ScorePanel, false);
    Show(RoundPanel, false);
    Show(CountPanel, true);
    Hit_Count = 0;
    SetText(Hit_Count_Text, 0);
    SetText(Player1_Score, 0);
    LastPlayer1Score = 0;
    shown_[0] = 0;
    ShowPlate(Player1_ScoreImage, "player1");
  }
}

// Both sets are killed together, since arriving and leaving drive the same position and alphas and
// would pull against each other.
void UI_Play::KillPopupTweens() {
  Tween_ScoreChange.Kill();
  Tween_ScoreChange_1.Kill();
  Tween_ScoreChange_2.Kill();
  for (tween::Tween& t : leaveTweens_) t.Kill();
}

void UI_Play::HidePopup() {
  // Killing the tweens is not enough: a hide still waiting out its delay would start new ones when
  // it ends.
  StopSequence("LatentHideScoreAdd");
  KillPopupTweens();
  if (Score_Add_Image) Score_Add_Image->object().SetActive(false);
}

void UI_Play::RefreshScore(std::int32_t playerIndex, std::int32_t total_score, std::int32_t add_score, bool bBomb) {
  if (add_score > 0) SetText(Hit_Count_Text, ++Hit_Count);
  // A negative add_score changes nothing on screen, not even the total. Zero goes on and shows a
  // pop-up, though it is not counted as a hit above.
  if (add_score < 0) return;
  // A bust animates an invisible pop-up.
  if (Score_Add) Score_Add->SetEnabled(!bBomb);
  if (Score_Add_Image) Score_Add_Image->SetEnabled(!bBomb);
  SetText(Score_Add, add_score);
  StopSequence("LatentHideScoreAdd");
  if (Score_Add_Image) Score_Add_Image->object().SetActive(true);
  moveEndPos = playerIndex != 0 ? AnchorPos_2 : AnchorPos_1;
  // The pop-up slides in from 20 units to the right: for player 2 from (-140, 93) to (-160, 93).
  // LatentHideScoreAdd sends it back to the same start.
  moveStartPos = moveEndPos + engine::vec2(20.0f, 0.0f);
  // Whatever the pop-up was doing (arriving, or leaving with its hide), it
  // starts again from arriving.
  KillPopupTweens();
  if (Score_Add_Image) {
    Score_Add_Image->anchoredPosition = moveStartPos;
    Score_Add_Image->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    // The callback runs 0.2 s later, so it holds a Ref it can test instead of a bare this.
    engine::Ref<UI_Play> self = this;
    Tween_ScoreChange = tween::AnchoredPosition(*Score_Add_Image, moveEndPos, 0.2f).OnComplete([self, playerIndex, total_score] {
      if (!self) return;
      // The 1.5 s rest is timed from the arrival, and the total starts counting at the same
      // moment.
      self->StartSequence("LatentHideScoreAdd", self->LatentHideScoreAdd(1.5f));
      self->RefreshScoreEffect(playerIndex, total_score);
    });
    Tween_ScoreChange_1 = tween::Alpha(*Score_Add_Image, 1.0f, 0.18f);
  }
  if (Score_Add) Tween_ScoreChange_2 = tween::Alpha(*Score_Add, 1.0f, 0.18f);
  LastUpdateTime = RealTime();
}

void UI_Play::RefreshScoreEffect(std::int32_t playerIndex, std::int32_t total_score) {
  const bool second = playerIndex != 0;
  std::int32_t& last = second ? LastPlayer2Score : LastPlayer1Score;
  engine::Text* text = second ? Player2_Score.get() : Player1_Score.get();
  // One count per text: a count still running from an earlier dart gives
  // way, and the new one goes on from what the text shows, so the text
  // always ends on the latest total.
  StopSequence("ChangeScoreEffect");
  const std::int32_t from = shown_[second ? 1 : 0];
  last = total_score;
  if (text) StartSequence("ChangeScoreEffect", ChangeScoreEffect(text, from, total_score));
}

engine::Sequence UI_Play::ChangeScoreEffect(engine::Text* scoreText, std::int32_t score1, std::int32_t score2) {
  // The text is used again after each wait, so it is held as a Ref, which SetText tests every
  // time.
  const engine::Ref<engine::Text> text = scoreText;
  std::int32_t& shown = shown_[scoreText == Player2_Score.get() ? 1 : 0];
  std::int32_t current = score1;
  const std::int32_t target = score2;
  // The division rounds up, so the step is at least 1 for any difference. From 301 to 241 it is
  // (60 + 19) / 20 = 3, which makes 20 steps and about half a second. Equal scores skip the loop.
  const std::int32_t step = (std::abs(score2 - score1) + 19) / 20;  // at most 20 steps
  while (current != target) {
    // The clamp keeps the last step from overshooting: from 0 to 50 the step is 3, and 48 goes to
    // 50, not 51.
    current = score1 < score2 ? std::min(current + step, target) : std::max(current - step, target);
    // Stored before the wait, so a count stopped midway leaves the number on screen for the next
    // one to start from.
    shown = current;
    SetText(text, current);
    co_await engine::WaitSeconds{0.025f};
  }
}

engine::Sequence UI_Play::LatentHideScoreAdd(float delay) {
  co_await engine::WaitSeconds{delay};
  if (!Score_Add_Image) co_return;
  engine::Ref<engine::Image> popup = Score_Add_Image;
  // The fades take 0.18 s and the move 0.2 s, so the pop-up is already invisible when the end of
  // the move deactivates it.
  leaveTweens_[0] = tween::AnchoredPosition(*Score_Add_Image, moveStartPos, 0.2f).OnComplete([popup] {
    if (popup) popup->object().SetActive(false);
  });
  leaveTweens_[1] = tween::Alpha(*Score_Add_Image, 0.0f, 0.18f);
  if (Score_Add) leaveTweens_[2] = tween::Alpha(*Score_Add, 0.0f, 0.18f);
}

void UI_Play::RefreshTime(float timeLeft) {
  // Rounds up, so 0.3 s left still reads 1 and 0 appears only once the time has run out.
  SetText(Player1_TimeLeft, static_cast<std::int32_t>(std::ceil(timeLeft)));
  if (Player1_TimeLeftBar) Player1_TimeLeftBar->SetFillAmount(timeLeft / 60.0f);
}

void UI_Play::RefreshTwoTime(float timeLeft) {
  SetText(Player1_TimeLeft, static_cast<std::int32_t>(std::ceil(timeLeft)));
  // With 22.5 s left the bar is half full and the text reads 23.
  if (Player1_TimeLeftBar) Player1_TimeLeftBar->SetFillAmount(timeLeft / 45.0f);
}

void UI_Play::RefreshPlayerTurn(std::int32_t newPlayer) {
  // The plain plate goes to the player whose turn it is and the "_meixuan" one to the other. Any
  // value but Player_2 is taken as player 1.
  if (newPlayer == static_cast<std::int32_t>(PlayerIndex::Player_2)) {
    ShowPlate(Player1_ScoreImage, "player1_meixuan");
    ShowPlate(Player2_ScoreImage, "player2");
    return;
  }
  ShowPlate(Player1_ScoreImage, "player1");
  ShowPlate(Player2_ScoreImage, "player2_meixuan");
  // A round begins each time the turn passes back to player 1.
  SetText(Round_Count, ++round_count);
}

void UI_Play::ShowPauseProgress(float progress) {
  const bool shown = progress > 0.75f;
  Show(Pause_Panel, shown);
  // Stretches the range 0.75 to 1 over the whole ring: 0.875 gives 0.5 and 1 gives 1. At exactly
  // 0.75 the panel is still hidden.
  if (shown && Pause_Progress_Image) Pause_Progress_Image->SetFillAmount((progress - 0.75f) * 4.0f);
}
