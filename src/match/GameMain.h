#pragma once
// The match controller: registers the managers at creation, chooses the
// interface language, listens to the event hub, scores every dart that
// lands, ends turns, rounds and matches, runs the match timers, plays the
// feedback of each landing and switches the five cameras.
//
// Play modes (PlayMode): 0 single player (collect points against the clock),
// 1 two players (count down from TargetScore_TwoMode in alternating turns).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "play/DartBoard.h"
#include "game/FieldType.h"
#include "game/PlayerIndex.h"
#include "game/MenuIdentifier.h"

class ARInputController;

class GameMain : public engine::Behaviour {
  ENGINE_BEHAVIOUR(GameMain)
 public:
  // Kind of camera; also its index in Cameras (stored as a 32-bit integer).
  enum class CamType : std::int32_t { Start = 0, End = 1, Game = 2, Dart = 3, Role = 4 };

  using Clip = std::shared_ptr<const engine::AudioClip>;
  using Effect = engine::Ref<engine::ParticleEffect>;
  using Cam = engine::Ref<engine::Camera>;

  // Manager templates, copied and registered at creation.
  std::shared_ptr<const engine::Template> playerController;
  engine::Ref<ARInputController> arInputController;  // read by nothing: the input controller is found in the scene
  std::shared_ptr<const engine::Template> uiManager;
  std::shared_ptr<const engine::Template> dartManager;
  std::shared_ptr<const engine::Template> enemyManager;  // expected unassigned
  std::shared_ptr<const engine::Template> waveManager;   // expected unassigned
  std::shared_ptr<const engine::Template> soundManager;

  engine::Ref<DartBoard> Board;                   // followed by the dart camera before any dart landed
  engine::Ref<engine::SceneObject> HandObj;       // the hand model, handed to the player controller
  engine::Ref<engine::SceneObject> DartSpawnTran; // where darts are placed, handed to the player controller

  Clip Bgm;           // music of the menus and of the end of a match
  Clip Breathe;       // background loop during play
  Clip TargetSfx_1;   // landing sound, one of the two at random
  Clip TargetSfx_2;
  Clip PerfectSfx;    // a 50-point dart
  Clip HighScoreSfx;  // closing applause for more than 20 points
  Clip ZeroScoreSfx;  // closing sound for 0 points and for a bust
  Clip EndSfx;        // applause when the end camera starts
  Clip Hit2Sfx;       // a double
  Clip Hit3Sfx;       // a triple
  Clip DoubleSfx;     // a repeated hit (combo)
  Clip ZeroSfx;       // the wire, no field, a bust

  Effect Particle_hit;             // puff at every landing point
  Effect Particle_hit_2;           // a double
  Effect Particle_hit_3;           // a triple
  Effect Particle_hit_0;           // the wire or no field
  Effect Particle_hit_double;      // combo count 1
  Effect Particle_hit_triple;      // combo count 2
  Effect Particle_hit_quadra;      // combo count 3
  Effect Particle_hit_penta;       // declared, never played
  Effect Particle_hit_lengendary;  // combo count 4 and more
  Effect Particle_win;             // the end of a match
  Effect Particle_perfect;         // a 50-point dart
  Effect Particle_baobiao;         // a bust
  std::shared_ptr<const engine::Material> Mat_flash_field;  // given to a hit field while it flashes

  Cam StartCam, EndCam, GameCam, DartCam, RoleCam;

  // Tuning.
  float RoundTime_Single = 60.0f;           // seconds of a single-player match
  float TurnTime_Two = 30.0f;               // seconds of a two-player turn
  std::int32_t RoundDartCount_Single = 3;   // landed darts that end a single-player match
  std::int32_t RoundDartCount_Double = 3;   // darts of a two-player turn
  std::int32_t RoundCount_Double = 11;      // rounds of a two-player match
  std::int32_t TargetScore_TwoMode = 301;   // points each player starts a two-player match with

  std::string Language;  // read by nothing

  // The camera now enabled (none before the first switch).
  static inline engine::Ref<engine::Camera> CurrentCam;

  void DeclareFields(engine::Fields& f) override;

  // Hub handlers.
  void onDamageEvent(engine::SceneObject* causer, engine::SceneObject* receiver);
  void onDartReachBoard(engine::SceneObject* dart, std::int32_t dartScore, FieldType fieldType,
                        engine::MeshRenderer* dartFieldMesh);
  void onSwitchPlayerInput();
  void onPauseGame();
  void onStartCamEnd();
  void onShowCamEnd();
  void onDartCamEnd();
  void onStageCamEnd();
  void onCloseTutorial(MenuIdentifier menuIdentifier);
  void onReadyEnd();

  // Ends the current two-player turn.
  void PlayModeNextTurn(engine::SceneObject* lastDart);
  // Enables the camera of that kind (and its listener) and starts its rig.
  void SwitchCamera(CamType camType);

  // Button handlers of the menu screens; `sender` is not used.
  void OnClickStartButton(engine::SceneObject* sender);
  void OnCloseTutorialButton(engine::SceneObject* sender);
  void OnClickSinglePlayerButton(engine::SceneObject* sender);
  void OnClickTwoPlayerButton(engine::SceneObject* sender);
  void OnCloseTutorialModeOneButton(engine::SceneObject* sender);
  void OnCloseTutorialModeTwoButton(engine::SceneObject* sender);
  void OnClickClosePauseButton(engine::SceneObject* sender);
  void OnClickContinueButton(engine::SceneObject* sender);
  void OnClickBackButton(engine::SceneObject* sender);

  // Timed sequences, started by their names.
  engine::Sequence PlayScoreSfx(std::int32_t dartScore, FieldType fieldType);
  engine::Sequence FlashHitField(engine::MeshRenderer* dartFieldMesh);
  engine::Sequence LatentDartCam(float delayTime);
  engine::Sequence LatentEndCam(float delayTime);
  engine::Sequence WaitSwitchPlayer(float delayTime);
  engine::Sequence RoundClearDart(float delayTime);
  engine::Sequence ResultDart(float delayTime);
  engine::Sequence LatentWinParticle(float delay);

  // Winner flags given to the end camera.
  bool player1Win() const;
  bool player2Win() const;

  // Read-only views of the match state, for the display and tests.
  CamType GetCurrentCamType() const { return CurrentCamType; }
  const std::vector<Cam>& GetCameras() const { return Cameras; }
  std::int32_t GetPlayerScore_1() const { return PlayerScore_1; }
  std::int32_t GetPlayerScore_2() const { return PlayerScore_2; }
  std::int32_t GetCollectScore() const { return CollectScore; }
  bool GetbBombDart() const { return bBombDart; }
  std::int32_t GetPlayMode() const { return PlayMode; }
  std::int32_t GetFireCount() const { return FireCount; }
  std::int32_t GetRoundCount() const { return RoundCount; }
  PlayerIndex GetCurPlayerIndex() const { return CurPlayerIndex; }
  engine::SceneObject* GetLastShootDart() const { return LastShootDart.get(); }
  float GetSingleLeftTime() const { return SingleLeftTime; }
  float GetTwoLeftTime() const { return TwoLeftTime; }
  engine::MeshRenderer* GetLastHitDartFieldMesh() const { return LastHitDartFieldMesh.get(); }
  FieldType GetLastHitFieldType() const { return LastHitFieldType; }
  std::int32_t GetLastHitScore() const { return LastHitScore; }
  std::int32_t GetComboCount() const { return ComboCount; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void RegisterManagers();
  void ChooseLanguage();
  void SinglePlayerRule(std::int32_t dartScore);
  void TwoPlayerRule(engine::SceneObject* dart, std::int32_t dartScore);
  void PlayEffect(const Effect& effect, const Clip& clip);
  bool IsHighlighted(const engine::MeshRenderer* mesh) const;
  void ToggleARSession(bool bPause);
  void SetInterfaceLanguage(std::string_view name);
  // No dart may score now: the turn (or the match) has ended, by its darts,
  // a bust, a finish or the clock, and the next has not begun.
  bool TurnEnded() const;
  // The last round of a two-player match has been played.
  bool LastRoundOver() const;

  // Match state.
  CamType CurrentCamType = CamType::Start;
  std::vector<Cam> Cameras;
  std::int32_t PlayerScore_1 = 0;  // single: points collected; two: player 1's remainder
  std::int32_t PlayerScore_2 = 0;  // two: player 2's remainder
  std::int32_t CollectScore = 0;   // two: points of every dart of this turn, a bust included
  bool bBombDart = false;          // two: this turn went bust
  std::int32_t PlayMode = 0;
  std::int32_t FireCount = 0;      // darts landed in this turn (two) or match (single)
  std::int32_t RoundCount = 0;     // two: rounds completed
  PlayerIndex CurPlayerIndex = PlayerIndex::Player_1;
  engine::Ref<engine::SceneObject> LastShootDart;  // never cleared

  // Timers and feedback state.
  float SingleLeftTime = 60.0f;  // seconds
  float TwoLeftTime = 45.0f;     // seconds
  engine::Ref<engine::MeshRenderer> LastHitDartFieldMesh;
  FieldType LastHitFieldType = FieldType::UNKNOWN;
  std::int32_t LastHitScore = 0;
  std::int32_t ComboCount = 0;
};
