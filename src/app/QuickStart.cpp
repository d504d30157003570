#include "app/QuickStart.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "ui/UIManager.h"
#include "ui/UI_Ready.h"

namespace app {

bool StartMatchNow(engine::World& world, std::int32_t playMode) {
  GameMain* game = world.FindFirst<GameMain>(true);
  if (!game) {
    engine::Log::Warning("darts: --start needs a scene with a match controller (GameMain)");
    return false;
  }
  engine::Log::Info(playMode == 0 ? "darts: --start single" : "darts: --start two");
  // What closing the mode's tutorial does: the match's set-up, then the start
  // camera's fly-in.
  if (playMode == 0)
    game->OnCloseTutorialModeOneButton(nullptr);
  else
    game->OnCloseTutorialModeTwoButton(nullptr);
  // The fly-in is skipped: the start camera's animator rests at its end, as
  // after a fly-in that has faded out, so it raises no second startCamEnd.
  if (engine::Camera* start = game->StartCam.get())
    if (auto* animator = start->object().Get<engine::Animator>()) {
      animator->SetBool("Finish", true);
      animator->Play("Done");
      animator->SetSpeed(0.0f);
    }
  // The fly-in's end (game camera, play screen, aiming), then the ready
  // countdown's end (throwing allowed).
  GameEventManager::startCamEnd();
  GameEventManager::readyEnd();
  // The set-up guide and the countdown are skipped too (the countdown would
  // start play a second time).
  if (UIManager* ui = UIManager::Instance()) ui->DismissSetup();
  if (UIManager* ui = UIManager::Instance())
    if (engine::SceneObject* ready = ui->GetMenu(MenuIdentifier::Ready))
      if (auto* screen = ready->Get<UI_Ready>()) {
        screen->StopAllSequences();
        screen->ExitThisUI();
      }
  return true;
}

}  // namespace app
