#pragma once
// A game scene built in code: the input controller, the manager templates
// (menus, player, sound), the five cameras with their rigs and listeners,
// the particle effects, the clips, a few board-field meshes and GameMain,
// whose creation copies and registers the managers. Matches are driven
// through the event hub only, as the game's own parts drive them.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "input/ARInputController.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"
#include "play/DartBoard.h"
#include "play/DartCameraControl.h"
#include "play/EndCameraControl.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "play/StartCamControl.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace test {

// Every class-wide slot of the game back to its first state.
inline void ResetGameClassState() {
  app::ResetGameClassState();
}

struct Landing {
  int score = 0;
  FieldType type = FieldType::SINGLE;
};

class MatchFixture : public WorldFixture {
 protected:
  using Tmpl = std::shared_ptr<const engine::Template>;

  // Scene settings applied before GameMain's creation.
  std::function<void(GameMain&)> configure;
  Tmpl dartManagerTemplate;  // none unless a test assigns one
  Tmpl enemyManagerTemplate;
  Tmpl waveManagerTemplate;

  engine::LogCapture log;
  GameMain* game = nullptr;
  ARInputController* input = nullptr;
  engine::Camera* cams[5] = {};
  std::vector<engine::SceneObject*> darts;
  engine::SceneObject* avatars[2] = {};  // start-camera avatars
  engine::SceneObject* endAvatars[2] = {};
  engine::SceneObject* board = nullptr;

  void SetUp() override { ResetGameClassState(); }
  void TearDown() override { ResetGameClassState(); }

  static Tmpl MakeTemplate(std::string name, std::function<void(engine::SceneObject&)> build) {
    return std::make_shared<engine::Template>(engine::Template::FromFunction(std::move(name), std::move(build)));
  }

  engine::Camera& MakeCamera(const char* name, engine::vec3 at) {
    engine::SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    engine::Camera& cam = o.Add<engine::Camera>();
    o.Add<engine::AudioListener>();
    return cam;
  }

  GameMain::Effect MakeEffect(const std::string& name) {
    engine::SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition({0.0f, 2.0f, 1.0f});
    return &o.Add<engine::ParticleEffect>();
  }

  GameMain::Clip LoadClip(const std::string& path) { return world.resources().Load<engine::AudioClip>(path); }

  // Builds the scene; GameMain's creation and enable steps run at the end.
  void Build() {
    world.BeginBuild();
    engine::SceneObject& inputObject = world.CreateObject("ARInputController");
    input = &inputObject.Add<ARInputController>();

    board = &world.CreateObject("Board");
    board->transform().SetPosition({0.0f, 1.5f, 2.0f});
    for (int i = 0; i < 2; ++i) {
      avatars[i] = &world.CreateObject("Avatar" + std::to_string(i + 1));
      endAvatars[i] = &world.CreateObject("EndAvatar" + std::to_string(i + 1));
    }
    engine::SceneObject& winSpot = world.CreateObject("WinnerSpot");
    winSpot.transform().SetPosition({-1.0f, 0.0f, 5.0f});
    engine::SceneObject& lostSpot = world.CreateObject("LostSpot");
    lostSpot.transform().SetPosition({1.0f, 0.0f, 5.0f});

    cams[0] = &MakeCamera("StartCam", {0.0f, 1.6f, -3.0f});
    cams[1] = &MakeCamera("EndCam", {0.0f, 1.6f, 8.0f});
    cams[2] = &MakeCamera("GameCam", {0.0f, 1.6f, -1.0f});
    cams[3] = &MakeCamera("DartCam", {0.0f, 1.6f, 1.0f});
    cams[4] = &MakeCamera("RoleCam", {0.0f, 1.6f, -2.0f});
    StartCamControl& start = cams[0]->object().Add<StartCamControl>();
    start.PlayerAvatars = {avatars[0], avatars[1]};
    DartCameraControl& dartRig = cams[3]->object().Add<DartCameraControl>();
    dartRig.MoveDatas = {{{0.1f, 0.1f, -0.5f}, {-0.1f, 0.1f, -0.3f}}};
    dartRig.MoveDataWin = {{0.3f, 0.2f, -0.6f}, {-0.3f, 0.2f, -0.4f}};
    EndCameraControl& endRig = cams[1]->object().Add<EndCameraControl>();
    endRig.Player1Avatar = endAvatars[0];
    endRig.Player2Avatar = endAvatars[1];
    endRig.WinnerTransform = &winSpot;
    endRig.LostTransform = &lostSpot;
    endRig.WinnerTrackTransform = &winSpot;
    endRig.MoveDataWin = {{0.0f, 1.0f, -2.0f}, {0.5f, 1.0f, -1.5f}};

    for (int i = 0; i < 8; ++i) {
      engine::SceneObject& d = world.CreateObject("Dart" + std::to_string(i));
      d.transform().SetPosition({0.01f * static_cast<float>(i), 1.5f, 2.0f});
      darts.push_back(&d);
    }

    engine::SceneObject& mainObject = world.CreateObject("GameMain");
    game = &mainObject.Add<GameMain>();
    GameMain& g = *game;
    g.uiManager = MakeTemplate("UIManager", [](engine::SceneObject& root) { root.Add<UIManager>(); });
    g.playerController =
        MakeTemplate("PlayerController", [](engine::SceneObject& root) { root.Add<PlayerController>(); });
    g.soundManager = MakeTemplate("SoundManager", [](engine::SceneObject& root) {
      SoundManager& sound = root.Add<SoundManager>();
      sound.efxSource = &world_of(root).CreateObject("Efx", &root).Add<engine::AudioSource>();
      sound.musicSource = &world_of(root).CreateObject("Music", &root).Add<engine::AudioSource>();
      sound.scoreSource = &world_of(root).CreateObject("Score", &root).Add<engine::AudioSource>();
      sound.applaudSource = &world_of(root).CreateObject("Applaud", &root).Add<engine::AudioSource>();
    });
    g.dartManager = dartManagerTemplate;
    g.enemyManager = enemyManagerTemplate;
    g.waveManager = waveManagerTemplate;
    g.Board = &board->Add<DartBoard>();
    g.StartCam = cams[0];
    g.EndCam = cams[1];
    g.GameCam = cams[2];
    g.DartCam = cams[3];
    g.RoleCam = cams[4];
    g.Bgm = LoadClip("Audio/Music/Bgm");
    g.Breathe = LoadClip("Audio/Music/Breathe");
    g.TargetSfx_1 = LoadClip("Audio/Sfx/TargetSfx_1");
    g.TargetSfx_2 = LoadClip("Audio/Sfx/TargetSfx_2");
    g.PerfectSfx = LoadClip("Audio/Sfx/PerfectSfx");
    g.HighScoreSfx = LoadClip("Audio/Sfx/HighScoreSfx");
    g.ZeroScoreSfx = LoadClip("Audio/Sfx/ZeroScoreSfx");
    g.EndSfx = LoadClip("Audio/Sfx/EndSfx");
    g.Hit2Sfx = LoadClip("Audio/Sfx/Hit2Sfx");
    g.Hit3Sfx = LoadClip("Audio/Sfx/Hit3Sfx");
    g.DoubleSfx = LoadClip("Audio/Sfx/DoubleSfx");
    g.ZeroSfx = LoadClip("Audio/Sfx/ZeroSfx");
    g.Particle_hit = MakeEffect("Particle_hit");
    g.Particle_hit_2 = MakeEffect("Particle_hit_2");
    g.Particle_hit_3 = MakeEffect("Particle_hit_3");
    g.Particle_hit_0 = MakeEffect("Particle_hit_0");
    g.Particle_hit_double = MakeEffect("Particle_hit_double");
    g.Particle_hit_triple = MakeEffect("Particle_hit_triple");
    g.Particle_hit_quadra = MakeEffect("Particle_hit_quadra");
    g.Particle_hit_penta = MakeEffect("Particle_hit_penta");
    g.Particle_hit_lengendary = MakeEffect("Particle_hit_lengendary");
    g.Particle_win = MakeEffect("Particle_win");
    g.Particle_perfect = MakeEffect("Particle_perfect");
    g.Particle_baobiao = MakeEffect("Particle_baobiao");
    g.Mat_flash_field = world.resources().Load<engine::Material>("Materials/Mat_flash_field");
    if (configure) configure(g);
    world.EndBuild();
  }

  // Everything of the last build destroyed, the class-wide state reset:
  // a table case starts from a new scene.
  void Fresh() {
    for (std::size_t i = 0; i < world.RootCount(); ++i) world.Destroy(*world.Root(i));
    world.FlushDestroyed();
    ResetGameClassState();
    darts.clear();
    landed = 0;
  }

  static engine::World& world_of(engine::SceneObject& o) { return o.world(); }

  UIManager& ui() { return *UIManager::Instance(); }
  PlayerController& player() { return *PlayerController::Instance(); }
  SoundManager& sound() { return *SoundManager::Instance(); }

  // A dart lands, reported through the hub as a dart does.
  void Land(int score, FieldType type = FieldType::SINGLE, engine::MeshRenderer* mesh = nullptr) {
    engine::SceneObject* dart = darts[landed++ % darts.size()];
    GameEventManager::dartReachBoard(dart, score, type, mesh);
  }

  // From the main menu into play: the mode's tutorial closes, the fly-in
  // ends, the ready countdown ends.
  void StartMatch(MenuIdentifier tutorial) {
    Frames(1);  // start-up step
    GameEventManager::closeTutorial(tutorial);
    GameEventManager::startCamEnd();
    GameEventManager::readyEnd();
  }
  void StartSingle() { StartMatch(MenuIdentifier::TutorialModeOne); }
  void StartTwo() { StartMatch(MenuIdentifier::TutorialModeTwo); }

  // After a two-player turn: the replay delay, the dart camera's glide and
  // fade, the role camera, then the switch-player screen; the player
  // confirms and the start camera's fly-in ends: the other player throws.
  void HandOver() {
    for (int i = 0; i < 400 && ui().GetCurrentMenuIdentifier() != MenuIdentifier::SwitchPlayer; ++i) Frames(1);
    ASSERT_EQ(ui().GetCurrentMenuIdentifier(), MenuIdentifier::SwitchPlayer);
    GameEventManager::switchPlayerInput();
    GameEventManager::startCamEnd();  // as the fly-in animation's end does
  }

  // Frames until `cam` is the current camera; how many, or -1 within `limit`.
  int FramesUntilCam(const engine::Camera* cam, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (GameMain::CurrentCam == cam) return i;
    }
    return -1;
  }

  engine::ParticleEffect& Effect(const GameMain::Effect& e) { return *e.get(); }
  std::string ClipName(engine::AudioSource* source) {
    return source && source->clip() ? source->clip()->name() : std::string();
  }

  std::size_t landed = 0;
};

}  // namespace test
