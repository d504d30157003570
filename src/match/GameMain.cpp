/*
 * Runs the dart match: it creates the managers, switches cameras and menus, scores landings and
 * ends turns and matches. Closing a mode's tutorial sets up a match and asks for the game camera;
 * the start camera's fly-in and the ready countdown come first, and their end events start play.
 * Landings and the clocks in OnFrame then drive the rules of the mode, and a finished two-player
 * turn goes through the dart replay to the next player or to the end camera. CurrentCamType,
 * CurPlayerIndex, PlayMode and the player controller's status tie these steps together, so the
 * order in which they change matters.
 */
#include "match/GameMain.h"

#include <algorithm>
#include <array>
#include <span>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/AudioListener.h"
#include "engine/Fields.h"
#include "engine/Language.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "l10n/Localization.h"
#include "match/EnemyManager.h"
#include "game/GameEventManager.h"
#include "match/WaveManager.h"
#include "play/DartCameraControl.h"
#include "play/EndCameraControl.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "play/StartCamControl.h"
#include "ui/UIManager.h"

namespace {

// The behaviour of type T on a copied template (its root first).
template <class T>
T* Copied(engine::SceneObject* copy) {
  // A null copy or a template without T gives null, and the manager's instance is then set to
  // that.
  if (!copy) return nullptr;
  if (T* t = copy->Get<T>()) return t;
  return copy->GetInChildren<T>(true);
}

template <class Rig>
Rig* RigOf(const engine::Ref<engine::Camera>& cam) {
  // Only the camera's own object is searched. An unassigned camera or one without this rig gives
  // null, and the callers then skip the rig's part.
  return cam ? cam->object().Get<Rig>() : nullptr;
}

// The listener follows its camera, so switching the view also moves the point from which sound is
// heard.
void SetCameraLive(engine::Camera& cam, bool on) {
  cam.SetEnabled(on);
  if (auto* listener = cam.object().Get<engine::AudioListener>()) listener->SetEnabled(on);
}

}  // namespace

// Binds members to the names under which scene data stores them; changing a string cuts the member
// off from existing scenes.
void GameMain::DeclareFields(engine::Fields& f) {
  f.Field("playerController", playerController);
  f.Field("arInputController", arInputController);
  f.Field("uiManager", uiManager);
  f.Field("dartManager", dartManager);
  f.Field("enemyManager", enemyManager);
  f.Field("waveManager", waveManager);
  f.Field("soundManager", soundManager);
  f.Field("Board", Board);
  f.Field("HandObj", HandObj);
  f.Field("DartSpawnTran", DartSpawnTran);
  f.Field("Bgm", Bgm);
  f.Field("Breathe", Breathe);
  f.Field("TargetSfx_1", TargetSfx_1);
  f.Field("TargetSfx_2", TargetSfx_2);
  f.Field("PerfectSfx", PerfectSfx);
  f.Field("HighScoreSfx", HighScoreSfx);
  f.Field("ZeroScoreSfx", ZeroScoreSfx);
  f.Field("EndSfx", EndSfx);
  f.Field("Hit2Sfx", Hit2Sfx);
  f.Field("Hit3Sfx", Hit3Sfx);
  f.Field("DoubleSfx", DoubleSfx);
  f.Field("ZeroSfx", ZeroSfx);
  f.Field("Particle_hit", Particle_hit);
  f.Field("Particle_hit_2", Particle_hit_2);
  f.Field("Particle_hit_3", Particle_hit_3);
  f.Field("Particle_hit_0", Particle_hit_0);
  f.Field("Particle_hit_double", Particle_hit_double);
  f.Field("Particle_hit_triple", Particle_hit_triple);
  f.Field("Particle_hit_quadra", Particle_hit_quadra);
  f.Field("Particle_hit_penta", Particle_hit_penta);
  f.Field("Particle_hit_lengendary", Particle_hit_lengendary);
  f.Field("Particle_win", Particle_win);
  f.Field("Particle_perfect", Particle_perfect);
  f.Field("Particle_baobiao", Particle_baobiao);
  f.Field("Mat_flash_field", Mat_flash_field);
  f.Field("StartCam", StartCam);
  f.Field("EndCam", EndCam);
  f.Field("GameCam", GameCam);
  f.Field("DartCam", DartCam);
  f.Field("RoleCam", RoleCam);
  // Settings no match can be played with are refused with the scene.
  if (f.Field("RoundTime_Single", RoundTime_Single) && !(RoundTime_Single > 0.0f))
    f.Fail("RoundTime_Single", "a single-player match needs more than 0 seconds");
  // Written as !(x > 0) so that NaN, for which x > 0 is false, is refused along with 0 and
  // negative times.
  if (f.Field("TurnTime_Two", TurnTime_Two) && !(TurnTime_Two > 0.0f))
    f.Fail("TurnTime_Two", "a two-player turn needs more than 0 seconds");
  // FireCount is raised before it is compared for equality, so a limit of 0 would never be met and
  // the darts could not end the match.
  if (f.Field("RoundDartCount_Single", RoundDartCount_Single) && RoundDartCount_Single < 1)
    f.Fail("RoundDartCount_Single", "a single-player match needs at least 1 dart");
  if (f.Field("RoundDartCount_Double", RoundDartCount_Double) && RoundDartCount_Double < 1)
    f.Fail("RoundDartCount_Double", "a two-player turn needs at least 1 dart");
  f.Field("RoundCount_Double", RoundCount_Double);
  // A target of 0 would start both remainders at 0, which TwoPlayerRule takes as a finished match.
  if (f.Field("TargetScore_TwoMode", TargetScore_TwoMode) && TargetScore_TwoMode < 1)
    f.Fail("TargetScore_TwoMode", "a two-player match needs a target score of at least 1");
  f.Field("Language", Language);
}

// ---- creation, enable, start-up ------------------------------------------

void GameMain::OnCreate() {
  RegisterManagers();
  ChooseLanguage();
}

void GameMain::RegisterManagers() {
  // Each copy runs its own creation step during the copy, before it is
  // registered: the dart pool thus subscribes to the hub before we do.
  engine::World& w = world();
  if (uiManager) UIManager::SetInstance(Copied<UIManager>(w.Instantiate(*uiManager)));
  if (playerController) {
    engine::Log::Info("Instantiate playerController");
    PlayerController::SetInstance(Copied<PlayerController>(w.Instantiate(*playerController)));
  }
  if (dartManager) {
    engine::Log::Info("Instantiate dartManager");
    Factory::SetInstance(Copied<Factory>(w.Instantiate(*dartManager)));
  }
  // Uses the same Factory slot as the dart pool and comes after it, so with both templates
  // assigned the slot is set twice.
  if (enemyManager) Factory::SetInstance(Copied<Factory>(w.Instantiate(*enemyManager)));
  if (waveManager) WaveManager::SetInstance(Copied<WaveManager>(w.Instantiate(*waveManager)));
  if (soundManager) SoundManager::SetInstance(Copied<SoundManager>(w.Instantiate(*soundManager)));
}

void GameMain::ChooseLanguage() {
  using engine::SystemLanguage;
  const SystemLanguage device = world().language();
  // Stands for any device language not tested below.
  std::string_view name = "English";
  if (device == SystemLanguage::Chinese || device == SystemLanguage::ChineseSimplified ||
      device == SystemLanguage::ChineseTraditional)
    name = "Chinese";
  else if (device == SystemLanguage::Russian)
    name = "Russian";
  SetInterfaceLanguage(name);
}

void GameMain::SetInterfaceLanguage(std::string_view name) {
  l10n::Localization::Of(world()).SetCurrentLanguage(name);
}

// Each subscription has its twin in OnDisable, built from the same method and object so that it
// names the same delegate. A handler added to one list belongs in the other as well, or it would
// stay subscribed after the object is disabled.
void GameMain::OnEnable() {
  engine::Log::Info("Game Main on enable");
  using G = GameEventManager;
  G::onDamageEvent.Subscribe(G::OnDamageEvent::Of<&GameMain::onDamageEvent>(this));
  G::onDartReachBoard.Subscribe(G::OnDartReachBoard::Of<&GameMain::onDartReachBoard>(this));
  G::onSwitchPlayerInput.Subscribe(G::OnSwitchPlayerInput::Of<&GameMain::onSwitchPlayerInput>(this));
  G::onPauseGame.Subscribe(G::OnPauseGame::Of<&GameMain::onPauseGame>(this));
  G::onStartCamEnd.Subscribe(G::OnStartCamEnd::Of<&GameMain::onStartCamEnd>(this));
  G::onShowCamEnd.Subscribe(G::OnStartCamEnd::Of<&GameMain::onShowCamEnd>(this));
  G::onDartCamEnd.Subscribe(G::OnDartCamEnd::Of<&GameMain::onDartCamEnd>(this));
  G::onStageCamEnd.Subscribe(G::OnStageCamEnd::Of<&GameMain::onStageCamEnd>(this));
  G::onCloseTutorial.Subscribe(G::OnCloseTutorial::Of<&GameMain::onCloseTutorial>(this));
  G::onReadyEnd.Subscribe(G::OnReadyEnd::Of<&GameMain::onReadyEnd>(this));
}

void GameMain::OnDisable() {
  using G = GameEventManager;
  G::onDamageEvent.Unsubscribe(G::OnDamageEvent::Of<&GameMain::onDamageEvent>(this));
  G::onDartReachBoard.Unsubscribe(G::OnDartReachBoard::Of<&GameMain::onDartReachBoard>(this));
  G::onSwitchPlayerInput.Unsubscribe(G::OnSwitchPlayerInput::Of<&GameMain::onSwitchPlayerInput>(this));
  G::onPauseGame.Unsubscribe(G::OnPauseGame::Of<&GameMain::onPauseGame>(this));
  G::onStartCamEnd.Unsubscribe(G::OnStartCamEnd::Of<&GameMain::onStartCamEnd>(this));
  G::onShowCamEnd.Unsubscribe(G::OnStartCamEnd::Of<&GameMain::onShowCamEnd>(this));
  G::onDartCamEnd.Unsubscribe(G::OnDartCamEnd::Of<&GameMain::onDartCamEnd>(this));
  G::onStageCamEnd.Unsubscribe(G::OnStageCamEnd::Of<&GameMain::onStageCamEnd>(this));
  G::onCloseTutorial.Unsubscribe(G::OnCloseTutorial::Of<&GameMain::onCloseTutorial>(this));
  G::onReadyEnd.Unsubscribe(G::OnReadyEnd::Of<&GameMain::onReadyEnd>(this));
}

// Relies on the instances that OnCreate has set. Each is tested, so a scene without one of the
// managers still starts with the others.
void GameMain::OnFirstActive() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMSound(Bgm);
  if (UIManager* ui = UIManager::Instance()) {
    ui->CloseAllMenu();
    ui->SwithToMenu(MenuIdentifier::Main, 0, true);
  }
  if (PlayerController* player = PlayerController::Instance()) {
    player->Config(HandObj.get(), DartSpawnTran.get());
    player->TogglePlay(PlayStatus::Wait, 0);
  }
  // SwitchCamera indexes this array by the numeric value of CamType, so the order here must match
  // the enum's.
  Cameras = {StartCam, EndCam, GameCam, DartCam, RoleCam};
  CurrentCamType = CamType::Start;
  SwitchCamera(CamType::Start);
}

// ---- landing and rules ----------------------------------------------------

void GameMain::onDartReachBoard(engine::SceneObject* dart, std::int32_t dartScore, FieldType fieldType,
                                engine::MeshRenderer* dartFieldMesh) {
  {
    // One buffer for every landing's line: once it has grown to the longest
    // dart name, a landing allocates nothing for it, and no name is cut.
    static std::string line;
    line.assign("onDartReachBoard:");
    if (dart) line.append(dart->name());
    engine::Log::Info(line);
  }
  // Sound and hit particle come before the turn check, so a dart that lands too late is still seen
  // and heard, though not scored.
  if (SoundManager* sound = SoundManager::Instance()) {
    const std::array<Clip, 2> landing{TargetSfx_1, TargetSfx_2};
    sound->PlayRandomSfx(landing);
  }
  if (Particle_hit) {
    if (dart) Particle_hit->transform().SetPosition(dart->transform().position());
    Particle_hit->Play();
  }
  if (TurnEnded()) {
    // Thrown before its turn ran out (or the match ended), it lands in the
    // next player's time: it counts for nobody.
    engine::Log::Info("onDartReachBoard: the dart's turn has ended; not scored");
    return;
  }
  // Started before the rule below has run, but it waits 0.05 s before reading bBombDart, so it
  // still learns whether this dart was a bust.
  StartSequence("PlayScoreSfx", PlayScoreSfx(dartScore, fieldType));
  if (dartScore > 0 && dartFieldMesh) {
    // One field flashes at a time: the previous one goes dark at once.
    StopSequence("FlashHitField");
    // Stopping the sequence cancels its own switching-off, so that is done here. It must precede
    // the new start: when the same field is hit twice in a row, switching it off afterwards would
    // end the new flash.
    if (LastHitDartFieldMesh) LastHitDartFieldMesh->SetEnabled(false);
    StartSequence("FlashHitField", FlashHitField(dartFieldMesh));
    LastHitDartFieldMesh = dartFieldMesh;
  }
  LastShootDart = dart;
  // A dart worth 0 is counted too, so misses also bring the turn nearer its end.
  ++FireCount;
  if (PlayMode == 0)
    SinglePlayerRule(dartScore);
  else if (PlayMode == 1)
    TwoPlayerRule(dart, dartScore);
}

// The score counts up from 0 here, the reverse of the two-player mode, and there is no bust. With
// RoundDartCount_Single at 3, landings of 20, 5 and 0 leave 25, and the third ends the match.
void GameMain::SinglePlayerRule(std::int32_t dartScore) {
  PlayerScore_1 += dartScore;
  if (UIManager* ui = UIManager::Instance())
    ui->RefreshPlayUI(static_cast<std::int32_t>(PlayerIndex::Player_1), PlayerScore_1, dartScore, false);
  if (FireCount != RoundDartCount_Single) return;
  // The match ends at once, without a dart replay.
  FireCount = 0;
  // Wait makes TurnEnded true, so darts still in the air no longer score.
  if (PlayerController* player = PlayerController::Instance()) player->TogglePlay(PlayStatus::Wait, 0);
  SwitchCamera(CamType::End);
}

// A player's score is what remains down to 0, while CollectScore sums the turn. In a turn begun at
// 40, a 20 leaves 20 with 20 collected; a 25 would then go below 0, so 20 + 20 restores the 40.
// CollectScore still takes in the busting dart and goes to the score screen as 45.
void GameMain::TwoPlayerRule(engine::SceneObject* dart, std::int32_t dartScore) {
  const std::int32_t earlier = CollectScore;
  CollectScore = earlier + dartScore;
  std::int32_t& remainder = CurPlayerIndex == PlayerIndex::Player_1 ? PlayerScore_1 : PlayerScore_2;
  if (remainder - dartScore < 0) {
    // A bust: back to the remainder the turn began with.
    remainder += earlier;
    bBombDart = true;
  } else {
    remainder -= dartScore;
  }
  if (UIManager* ui = UIManager::Instance())
    ui->RefreshPlayUI(static_cast<std::int32_t>(CurPlayerIndex), remainder, dartScore, bBombDart);
  // Tested before the dart count, so a finish with the turn's last dart ends the match instead of
  // passing the turn on.
  if (PlayerScore_1 == 0 || PlayerScore_2 == 0) {
    // Exactly 0 wins at once; the opponent gets no further turn.
    FireCount = 0;
    if (PlayerController* player = PlayerController::Instance()) player->TogglePlay(PlayStatus::Wait, 1);
    // OnClickContinueButton does not set this, so it is this line that lets player one begin a
    // rematch.
    CurPlayerIndex = PlayerIndex::Player_1;
    StartSequence("LatentDartCam", LatentDartCam(1.0f));
  } else if (FireCount == RoundDartCount_Double || bBombDart) {
    PlayModeNextTurn(dart);
  }
}

// Wait and SwitchPlayer are the states the rules enter when a match or a turn closes. Without a
// controller the answer is false, so landings go on scoring.
bool GameMain::TurnEnded() const {
  const PlayerController* player = PlayerController::Instance();
  if (!player) return false;
  const PlayStatus status = player->GetPlayStatus();
  return status == PlayStatus::Wait || status == PlayStatus::SwitchPlayer;
}

bool GameMain::LastRoundOver() const {
  // A round limit of 0 (or less) means no limit: only a finish ends the match.
  return RoundCount_Double > 0 && RoundCount == RoundCount_Double;
}

// Closes a two-player turn, whether by darts, bust or time. A round is counted after player two's
// turn: with a limit of 5, the tenth turn brings RoundCount to 5 and ends the match. Otherwise
// CurPlayerIndex stays as it is until onSwitchPlayerInput, because WaitSwitchPlayer still derives
// the next player from it.
void GameMain::PlayModeNextTurn(engine::SceneObject* lastDart) {
  FireCount = 0;
  if (CurPlayerIndex == PlayerIndex::Player_2) ++RoundCount;
  PlayerController* player = PlayerController::Instance();
  if (LastRoundOver()) {
    if (player) player->TogglePlay(PlayStatus::Wait, 1);
    CurPlayerIndex = PlayerIndex::Player_1;
  } else {
    // onSwitchPlayerInput and then onStartCamEnd ask for this state to tell a handover from the
    // start of a match.
    if (player) player->TogglePlay(PlayStatus::SwitchPlayer, 1);
    LastShootDart = lastDart;
  }
  StartSequence("LatentDartCam", LatentDartCam(1.0f));
}

// A clock runs only while the controller reports its mode as being played. The last step can pass
// below 0: with 0.010 s left, a frame of 0.016 s sends -0.006 to the display.
void GameMain::OnFrame() {
  PlayerController* player = PlayerController::Instance();
  if (!player) return;
  const float dt = Time().deltaTime;
  if (player->IsPlayingSingle()) {
    SingleLeftTime -= dt;
    if (UIManager* ui = UIManager::Instance()) ui->RefreshSingleTime(SingleLeftTime);
    if (SingleLeftTime > 0.0f) return;
    // Time is up: the last dart is replayed, then the match ends.
    LastHitFieldType = FieldType::UNKNOWN;
    LastHitScore = 0;
    // Leaving play here keeps the next frame from handling the expiry again.
    player->TogglePlay(PlayStatus::Wait, 0);
    SwitchCamera(CamType::Dart);
  } else if (player->IsPlayingTwo()) {
    TwoLeftTime -= dt;
    if (UIManager* ui = UIManager::Instance()) ui->RefreshTwoTime(TwoLeftTime);
    // With no dart on record this passes null, and the replay follows the board instead.
    if (TwoLeftTime <= 0.0f) PlayModeNextTurn(LastShootDart.get());
  }
}

// Two-player scores are remainders, so the lower one is ahead: 12 against 40 is true, and so is a
// tie at 40. Single-player has no opponent and gives true.
bool GameMain::player1Win() const {
  return PlayMode == 0 || PlayerScore_1 == 0 || PlayerScore_1 <= PlayerScore_2;
}

bool GameMain::player2Win() const { return PlayerScore_1 == PlayerScore_2; }

// ---- landing feedback -------------------------------------------------------

void GameMain::PlayEffect(const Effect& effect, const Clip& clip) {
  if (effect) effect->Play();
  // PlayRandomSfx takes a list, so the clip is passed as a span of length 1 and the draw has one
  // candidate.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayRandomSfx(std::span<const Clip>(&clip, 1));
}

// Answers a landing in three steps: the effect at 0.05 s, the score's sound at 0.45 s and the
// applause at 0.85 s. The sound manager is fetched again after each wait instead of being held
// across it.
engine::Sequence GameMain::PlayScoreSfx(std::int32_t dartScore, FieldType fieldType) {
  co_await engine::WaitSeconds{0.05f};
  // Copied once, because a new turn clears bBombDart and the later steps must judge this dart the
  // same way.
  const bool bust = bBombDart;
  if (bust) {
    PlayEffect(Particle_baobiao, ZeroSfx);
  } else {
    // Has to be worked out before the two values are overwritten below.
    const bool repeat = fieldType == LastHitFieldType && dartScore == LastHitScore;
    // The order of the tests decides: a 50 gets the perfect effect whatever its field, so a double
    // or bullseye worth 50 does not reach the later branches.
    if (dartScore == 50) {
      PlayEffect(Particle_perfect, PerfectSfx);
    } else if (fieldType == FieldType::WIRE || fieldType == FieldType::UNKNOWN) {
      PlayEffect(Particle_hit_0, ZeroSfx);
    } else if (fieldType == FieldType::TRIPLE) {
      PlayEffect(Particle_hit_3, Hit3Sfx);
    } else if (fieldType == FieldType::DOUBLE) {
      PlayEffect(Particle_hit_2, Hit2Sfx);
    } else if ((fieldType == FieldType::SINGLE || fieldType == FieldType::BULLSEYE) && repeat && dartScore >= 1) {
      // ComboCount counts repeats, not hits. Of four single 20s in a row the first has no effect,
      // and the others bring it to 1, 2 and 3 for the double, triple and quadra effects; from the
      // fifth on the last effect is used. A single 5 after them starts over at 0.
      ++ComboCount;
      const Effect& combo = ComboCount == 1   ? Particle_hit_double
                            : ComboCount == 2 ? Particle_hit_triple
                            : ComboCount == 3 ? Particle_hit_quadra
                                              : Particle_hit_lengendary;
      PlayEffect(combo, DoubleSfx);
    }
    // Combo bookkeeping: anything but a repeat of the last landing resets it.
    if (!repeat || dartScore <= 0) ComboCount = 0;
    // A bust skips this bookkeeping; onSwitchPlayerInput clears the values before the next turn.
    LastHitFieldType = fieldType;
    LastHitScore = dartScore;
  }
  co_await engine::WaitSeconds{0.4f};
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayScoreSfx(dartScore);
  co_await engine::WaitSeconds{0.4f};
  SoundManager* sound = SoundManager::Instance();
  if (!sound) co_return;
  // Scores from 1 to 20 get no applause: 20 ends quietly, 21 plays the high-score clip. The bust
  // comes first, since its dart may be worth more than 20.
  if (bust || dartScore == 0)
    sound->PlayApplaudSound(ZeroScoreSfx);
  else if (dartScore > 20)
    sound->PlayApplaudSound(HighScoreSfx);
}

// Compares addresses with the fields the UI suggests at this moment, so the answer can change
// between two calls. Without a UI no field counts as suggested.
bool GameMain::IsHighlighted(const engine::MeshRenderer* mesh) const {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  for (const auto& m : ui->GetHighlightFieldMesh())
    if (m.get() == mesh) return true;
  return false;
}

engine::Sequence GameMain::FlashHitField(engine::MeshRenderer* dartFieldMesh) {
  // A Ref instead of the raw pointer, because the mesh is used again a second later and has to be
  // tested first.
  const engine::Ref<engine::MeshRenderer> field = dartFieldMesh;
  if (!field) co_return;
  field->SetEnabled(true);
  // A suggested field keeps its highlight material; others take the flash one for good.
  if (!IsHighlighted(field.get())) field->SetMaterial(Mat_flash_field);
  co_await engine::WaitSeconds{1.0f};
  // Asked again, since a handover or a replay may have called HighlightSuggestField during the
  // wait. A field that is suggested by now stays lit.
  if (field && !IsHighlighted(field.get())) field->SetEnabled(false);
}

void GameMain::onDamageEvent(engine::SceneObject* causer, engine::SceneObject* receiver) {
  std::string line = "onDamageEvent";
  if (causer) line += causer->name();
  line += "to:";
  if (receiver) line += receiver->name();
  engine::Log::Info(line);
  // Comes last, after the receiver's name has been read for the log. Receivers without the tag are
  // only logged.
  if (receiver && receiver->CompareTag("Enemy")) world().Destroy(*receiver);
}

// ---- cameras ------------------------------------------------------------------

void GameMain::ToggleARSession(bool bPause) {
  if (ARInputController* input = ARInputController::Instance()) input->ToggleARSession(bPause);
}

// Makes one camera live and starts what belongs to it. From the start camera, a request for the
// game camera only plays the fly-in and returns with CurrentCamType still at Start; onStartCamEnd
// completes the switch. Other requests take effect at once.
void GameMain::SwitchCamera(CamType camType) {
  ToggleARSession(!(camType == CamType::Start || camType == CamType::Game));
  if (camType == CamType::Game && CurrentCamType == CamType::Start) {
    // The start camera flies in first; onStartCamEnd switches to the game camera.
    if (auto* rig = RigOf<StartCamControl>(CurrentCam)) rig->PlayAnim();
    // Overrides the false sent above for the game camera, so the session gets that only once the
    // fly-in is over.
    ToggleARSession(true);
    return;
  }
  // CurrentCam is still the rig being left, so its show has to be ended before CurrentCam is
  // reassigned below.
  if (camType != CamType::End && CurrentCamType == CamType::End)
    if (auto* rig = RigOf<EndCameraControl>(CurrentCam)) rig->EndShow();
  // All go off before one goes on, so no two of them are live together.
  for (const Cam& cam : Cameras)
    if (cam) SetCameraLive(*cam, false);
  const auto index = static_cast<std::size_t>(camType);
  // A value beyond the array gives an empty camera, which leaves all of them off.
  CurrentCam = index < Cameras.size() ? Cameras[index] : Cam();
  if (CurrentCam) SetCameraLive(*CurrentCam, true);
  CurrentCamType = camType;

  if (camType == CamType::End) {
    if (auto* rig = RigOf<EndCameraControl>(CurrentCam)) rig->StartShow(PlayMode, player1Win(), player2Win());
    if (SoundManager* sound = SoundManager::Instance()) {
      sound->PlayBGMSound(Bgm);
      sound->PlayApplaudSound(EndSfx);
    }
    StartSequence("LatentWinParticle", LatentWinParticle(0.3f));
  }
  if (camType == CamType::Dart) {
    // Without a last dart, as when time runs out before any throw, the replay looks at the board.
    engine::SceneObject* follow = LastShootDart ? LastShootDart.get() : (Board ? &Board->object() : nullptr);
    // The win glide when this replay closes the match.
    const bool bWin = PlayMode == 0 || PlayerScore_1 == 0 || PlayerScore_2 == 0 || LastRoundOver();
    // bWin must agree with the test in onDartCamEnd, or the replay would glide as for a win while
    // the match goes on, or the reverse.
    if (auto* rig = RigOf<DartCameraControl>(CurrentCam)) rig->StartTrack(follow, bWin);
    if (PlayMode == 1) {
      // Written on the stack: a replay's start allocates nothing.
      char line[48];
      // The text and an int of up to 11 characters fit into 48, so n is the length written and not
      // that of a cut line.
      const int n = std::snprintf(line, sizeof line, "Collect Score:!!!!!!!!!%d", static_cast<int>(CollectScore));
      engine::Log::Info(std::string_view(line, static_cast<std::size_t>(n)));
      if (UIManager* ui = UIManager::Instance()) {
        ui->HighlightSuggestField(0);
        ui->SetRoundCollectScore(CollectScore, bBombDart);
        ui->SwithToMenu(MenuIdentifier::ScoreCollect, PlayMode, false);
      }
    }
  }
}

// ---- match flow handlers ------------------------------------------------------

void GameMain::onStartCamEnd() {
  // Set by hand, or the call below would still see Start, play the fly-in again and never reach
  // the game camera.
  CurrentCamType = CamType::Game;
  SwitchCamera(CamType::Game);
  PlayerController* player = PlayerController::Instance();
  if (!player) return;
  if (!player->IsSwitchingPlayer()) {
    // A match begins: the ready countdown over the play screen.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMSound(Breathe);
    if (UIManager* ui = UIManager::Instance()) {
      ui->SwithToMenu(MenuIdentifier::Playing, PlayMode, true);
      ui->SwithToMenu(MenuIdentifier::Ready, PlayMode, false);
    }
    player->ReadyPlay();
  } else {
    // onSwitchPlayerInput has already moved CurPlayerIndex on, so play goes to the new player. The
    // clock is refilled here because no ready countdown follows a handover.
    player->SwitchPlayer(CurPlayerIndex);
    TwoLeftTime = TurnTime_Two;
  }
}

void GameMain::onReadyEnd() {
  if (PlayerController* player = PlayerController::Instance()) player->TogglePlay(PlayStatus::Start, PlayMode);
  // Fills the clock for a match's first turn; later turns get theirs in onStartCamEnd. The
  // single-player clock was filled before the countdown.
  if (PlayMode == 1) TwoLeftTime = TurnTime_Two;
}

void GameMain::onShowCamEnd() {
  SwitchCamera(CamType::Start);
  // Follows the switch because RigOf looks at CurrentCam, which is the start camera only from then
  // on.
  if (auto* rig = RigOf<StartCamControl>(CurrentCam)) rig->InitAnim(0);
}

void GameMain::onDartCamEnd() {
  // The exact reverse of bWin in SwitchCamera. At 12 against 37 with rounds left the match goes
  // on; at 0 against 37 it ends.
  const bool goesOn = PlayMode != 0 && PlayerScore_1 != 0 && PlayerScore_2 != 0 && !LastRoundOver();
  if (goesOn)
    StartSequence("WaitSwitchPlayer", WaitSwitchPlayer(0.0f));
  else
    StartSequence("LatentEndCam", LatentEndCam(0.0f));
}

void GameMain::onStageCamEnd() {
  ToggleARSession(false);
  if (UIManager* ui = UIManager::Instance()) ui->CloseAllMenu();
  StartSequence("ResultDart", ResultDart(0.0f));
}

void GameMain::onSwitchPlayerInput() {
  PlayerController* player = PlayerController::Instance();
  if (!player || !player->IsSwitchingPlayer()) return;
  // Only the open switch-player screen hands over: it stays up for a moment
  // after the confirm, and a second confirm would switch back.
  UIManager* ui = UIManager::Instance();
  if (ui && ui->GetCurrentMenuIdentifier() != MenuIdentifier::SwitchPlayer) return;
  CurPlayerIndex = CurPlayerIndex == PlayerIndex::Player_1 ? PlayerIndex::Player_2 : PlayerIndex::Player_1;
  // Read after the index has moved, so it belongs to the player about to throw.
  const std::int32_t remainder = CurPlayerIndex == PlayerIndex::Player_1 ? PlayerScore_1 : PlayerScore_2;
  if (ui) {
    ui->HighlightSuggestField(remainder);
    // The score screen names this player's remainder even if the turn ends
    // with no dart landed.
    ui->SetCurrentPlayerScore(remainder);
  }
  // TwoPlayerRule adds this back on a bust, so 45 left from the other player would raise the new
  // player's remainder by 45.
  CollectScore = 0;
  // Left true, it would end the new turn at its first dart.
  bBombDart = false;
  LastHitFieldType = FieldType::UNKNOWN;
  LastHitScore = 0;
  ComboCount = 0;
  SwitchCamera(CamType::Game);  // the start camera is selected: this starts its fly-in
  if (ui) {
    ui->CloseMenu();
    ui->RefreshPlayer(static_cast<std::int32_t>(CurPlayerIndex));
  }
}

void GameMain::onPauseGame() {
  if (PlayerController* player = PlayerController::Instance()) player->PausePlay();
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::Pause, PlayMode, false);
}

void GameMain::onCloseTutorial(MenuIdentifier menuIdentifier) {
  // Takes the event down the same path as the tutorial buttons; their argument is unused, so null
  // will do. Other menus are ignored.
  switch (menuIdentifier) {
    case MenuIdentifier::Tutorial: OnCloseTutorialButton(nullptr); break;
    case MenuIdentifier::TutorialModeOne: OnCloseTutorialModeOneButton(nullptr); break;
    case MenuIdentifier::TutorialModeTwo: OnCloseTutorialModeTwoButton(nullptr); break;
    default: break;
  }
}

// ---- buttons --------------------------------------------------------------------

void GameMain::OnClickStartButton(engine::SceneObject*) {
  // The menus lead from here through Tutorial and GameMode to the tutorial of the chosen mode, and
  // closing that one sets up the match.
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::Tutorial, 0, true);
}

void GameMain::OnCloseTutorialButton(engine::SceneObject*) {
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::GameMode, 0, true);
}

void GameMain::OnClickSinglePlayerButton(engine::SceneObject*) {
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::TutorialModeOne, 0, true);
}

void GameMain::OnClickTwoPlayerButton(engine::SceneObject*) {
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::TutorialModeTwo, 0, true);
}

// FireCount, RoundCount and CollectScore are not set here: ResultDart and OnClickBackButton leave
// them at 0 for the next match.
void GameMain::OnCloseTutorialModeOneButton(engine::SceneObject*) {
  ComboCount = 0;
  PlayMode = 0;
  PlayerScore_1 = 0;
  LastHitScore = 0;
  SingleLeftTime = RoundTime_Single;
  LastHitFieldType = FieldType::UNKNOWN;
  bBombDart = false;
  if (UIManager* ui = UIManager::Instance()) {
    ui->RefreshSingleTime(SingleLeftTime);
    ui->CloseMenu();
  }
  // From the start camera this only begins the fly-in. The countdown and play follow from its end
  // event, so the values above must be in place by now.
  SwitchCamera(CamType::Game);
}

void GameMain::OnCloseTutorialModeTwoButton(engine::SceneObject*) {
  ComboCount = 0;
  bBombDart = false;
  // Both remainders begin at the target and count down, so neither is 0 before a dart has scored.
  PlayerScore_2 = TargetScore_TwoMode;
  PlayerScore_1 = TargetScore_TwoMode;
  PlayMode = 1;
  LastHitFieldType = FieldType::UNKNOWN;
  LastHitScore = 0;
  if (UIManager* ui = UIManager::Instance()) {
    ui->RefreshTwoTime(TwoLeftTime);
    ui->SetCurrentPlayerScore(PlayerScore_1);
    ui->CloseMenu();
  }
  SwitchCamera(CamType::Game);
}

void GameMain::OnClickClosePauseButton(engine::SceneObject*) {
  if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
  // The counterpart of PausePlay in onPauseGame.
  if (PlayerController* player = PlayerController::Instance()) player->ContinuePausePlay();
}

// Plays the same mode again without the menus. From the end camera SwitchCamera goes straight to
// the game camera, with no fly-in to end, so the opening steps of onStartCamEnd are repeated here:
// music, play screen, countdown. ResultDart has already put the scores back to their start.
void GameMain::OnClickContinueButton(engine::SceneObject*) {
  SwitchCamera(CamType::Game);
  SingleLeftTime = RoundTime_Single;
  TwoLeftTime = TurnTime_Two;
  UIManager* ui = UIManager::Instance();
  if (ui) {
    if (PlayMode == 1)
      ui->RefreshTwoTime(TwoLeftTime);
    else
      ui->RefreshSingleTime(SingleLeftTime);
    ui->SetCurrentPlayerScore(PlayerScore_1);
  }
  ComboCount = 0;
  bBombDart = false;
  LastHitFieldType = FieldType::UNKNOWN;
  LastHitScore = 0;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMSound(Breathe);
  if (ui) {
    ui->SwithToMenu(MenuIdentifier::Playing, PlayMode, true);
    ui->SwithToMenu(MenuIdentifier::Ready, PlayMode, false);
  }
  if (PlayerController* player = PlayerController::Instance()) player->ReadyPlay();
}

// Returns to the main menu with the counters as a new match expects them. The scores are left
// alone, since closing a mode's tutorial sets those it uses.
void GameMain::OnClickBackButton(engine::SceneObject*) {
  onShowCamEnd();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMSound(Bgm);
  if (UIManager* ui = UIManager::Instance()) {
    ui->CloseAllMenu();
    ui->SwithToMenu(MenuIdentifier::Main, 0, true);
  }
  PlayMode = 0;
  if (PlayerController* player = PlayerController::Instance()) player->TogglePlay(PlayStatus::Wait, 0);
  if (Factory* pool = Factory::Instance()) pool->ClearFactory();
  FireCount = 0;
  RoundCount = 0;
  CollectScore = 0;
  CurPlayerIndex = PlayerIndex::Player_1;
  SingleLeftTime = RoundTime_Single;
  TwoLeftTime = TurnTime_Two;
}

// ---- timed sequences ------------------------------------------------------------

engine::Sequence GameMain::LatentDartCam(float delayTime) {
  // A bust gives the player a second longer to see it before the replay.
  const float wait = bBombDart ? delayTime + 1.0f : delayTime;
  co_await engine::WaitSeconds{wait};
  SwitchCamera(CamType::Dart);
}

engine::Sequence GameMain::LatentEndCam(float delayTime) {
  co_await engine::WaitSeconds{delayTime};
  SwitchCamera(CamType::End);
}

engine::Sequence GameMain::WaitSwitchPlayer(float delayTime) {
  co_await engine::WaitSeconds{delayTime};
  // Selected just long enough to reach its rig through CurrentCam; no wait separates it from the
  // role camera.
  SwitchCamera(CamType::Start);
  // CurPlayerIndex still names the player whose turn ended, so the other one is worked out here:
  // after player one it is 1.
  const std::int32_t next = CurPlayerIndex == PlayerIndex::Player_1 ? 1 : 0;
  if (auto* rig = RigOf<StartCamControl>(CurrentCam)) rig->InitAnim(next);
  SwitchCamera(CamType::Role);
  co_await engine::WaitSeconds{3.0f};
  // The start camera must be current when the player confirms, or the request for the game camera
  // would skip the fly-in.
  SwitchCamera(CamType::Start);
  if (UIManager* ui = UIManager::Instance()) ui->SwithToMenu(MenuIdentifier::SwitchPlayer, 1, false);
  // The darts are cleared only now, because the replay before this follows the last one.
  StartSequence("RoundClearDart", RoundClearDart(0.0f));
}

engine::Sequence GameMain::RoundClearDart(float delayTime) {
  co_await engine::WaitSeconds{delayTime};
  if (Factory* pool = Factory::Instance()) pool->ClearFactory();
}

engine::Sequence GameMain::ResultDart(float delayTime) {
  co_await engine::WaitSeconds{delayTime};
  if (Factory* pool = Factory::Instance()) pool->ClearFactory();
  if (UIManager* ui = UIManager::Instance()) {
    ui->SwithToMenu(MenuIdentifier::End, 0, true);
    // Needs the final scores, so it comes before they are reset below.
    ui->ShowPlayResultUI(PlayMode, PlayerScore_1, PlayerScore_2);
  }
  FireCount = 0;
  RoundCount = 0;
  CollectScore = 0;
  // Leaves the scores ready for a rematch, which does not set them itself.
  const std::int32_t start = PlayMode == 1 ? TargetScore_TwoMode : 0;
  PlayerScore_1 = start;
  PlayerScore_2 = start;
}

engine::Sequence GameMain::LatentWinParticle(float delay) {
  co_await engine::WaitSeconds{delay};
  if (Particle_win) Particle_win->Play();
}
