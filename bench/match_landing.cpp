// The landing of one dart as the match controller handles it: the hub's
// raise, the landing sound and puff, the start of the feedback and flash
// sequences, the rule of the mode and the display's update with its field
// suggestion. Counts the allocations of the landing, against those of
// starting one timed sequence on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "ui/UIManager.h"
#include "support/CountingAllocator.h"

namespace {

using Tmpl = std::shared_ptr<const engine::Template>;

Tmpl MakeTemplate(std::string name, std::function<void(engine::SceneObject&)> build) {
  return std::make_shared<engine::Template>(engine::Template::FromFunction(std::move(name), std::move(build)));
}

// A single-player match that never runs out of darts, in play.
struct Match {
  engine::ManualClock clock;
  engine::World world{[this] {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }()};
  GameMain* game = nullptr;
  engine::SceneObject* dart = nullptr;
  engine::MeshRenderer* field = nullptr;

  Match() {
    // Each run starts from a fresh game: no handlers, no managers.
    GameEventManager::ClearAll();
    UIManager::ResetClassState();
    PlayerController::ResetClassState();
    SoundManager::ResetClassState();
    ARInputController::ResetClassState();
    GameMain::CurrentCam = nullptr;
    world.BeginBuild();
    world.CreateObject("ARInputController").Add<ARInputController>();
    dart = &world.CreateObject("Dart");
    field = &world.CreateObject("S20").Add<engine::MeshRenderer>();
    engine::SceneObject& main = world.CreateObject("GameMain");
    GameMain& g = main.Add<GameMain>();
    game = &g;
    g.uiManager = MakeTemplate("UIManager", [](engine::SceneObject& r) { r.Add<UIManager>(); });
    g.playerController = MakeTemplate("PlayerController", [](engine::SceneObject& r) { r.Add<PlayerController>(); });
    g.soundManager = MakeTemplate("SoundManager", [](engine::SceneObject& r) {
      SoundManager& s = r.Add<SoundManager>();
      s.efxSource = &r.world().CreateObject("Efx", &r).Add<engine::AudioSource>();
      s.musicSource = &r.world().CreateObject("Music", &r).Add<engine::AudioSource>();
      s.scoreSource = &r.world().CreateObject("Score", &r).Add<engine::AudioSource>();
      s.applaudSource = &r.world().CreateObject("Applaud", &r).Add<engine::AudioSource>();
    });
    GameMain::Cam* cams[] = {&g.StartCam, &g.EndCam, &g.GameCam, &g.DartCam, &g.RoleCam};
    for (GameMain::Cam* cam : cams) {
      engine::SceneObject& o = world.CreateObject("Cam");
      o.Add<engine::AudioListener>();
      *cam = &o.Add<engine::Camera>();
    }
    GameMain::Effect* effects[] = {&g.Particle_hit,        &g.Particle_hit_2,      &g.Particle_hit_3,
                                   &g.Particle_hit_0,      &g.Particle_hit_double, &g.Particle_hit_triple,
                                   &g.Particle_hit_quadra, &g.Particle_hit_penta,  &g.Particle_hit_lengendary,
                                   &g.Particle_win,        &g.Particle_perfect,    &g.Particle_baobiao};
    for (GameMain::Effect* e : effects) *e = &world.CreateObject("Effect").Add<engine::ParticleEffect>();
    auto& res = world.resources();
    g.TargetSfx_1 = res.Load<engine::AudioClip>("Audio/Sfx/TargetSfx_1");
    g.TargetSfx_2 = res.Load<engine::AudioClip>("Audio/Sfx/TargetSfx_2");
    g.DoubleSfx = res.Load<engine::AudioClip>("Audio/Sfx/DoubleSfx");
    g.Mat_flash_field = res.Load<engine::Material>("Materials/Mat_flash_field");
    g.RoundDartCount_Single = 1 << 30;
    world.EndBuild();
    UIManager::Instance()->AddDartFieldNotify(60, &world.CreateObject("T20").Add<engine::MeshRenderer>());
    Step();
    GameEventManager::closeTutorial(MenuIdentifier::TutorialModeOne);
    GameEventManager::startCamEnd();
    GameEventManager::readyEnd();
    Step();
  }
  void Step() {
    clock.Advance(0.5);
    world.Step(0.5f);
  }
};

class Quiet : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Quiet)
 public:
  engine::Sequence Wait() { co_await engine::WaitSeconds{1.0f}; }
};

void BM_DartLanding(benchmark::State& state) {
  const bool withField = state.range(0) != 0;
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  Match m;
  Quiet& quiet = m.world.CreateObject("Quiet").Add<Quiet>();
  // What starting one sequence allocates once an earlier one has ended (its
  // frame and its entry come from those of ended sequences).
  long perSequence = 0;
  for (int i = 0; i < 8; ++i) {
    const long before = test::AllocationCount();
    quiet.StartSequence("Wait", quiet.Wait());
    perSequence = test::AllocationCount() - before;
    for (int f = 0; f < 3; ++f) m.Step();  // past its second
  }
  m.Step();
  m.Step();
  m.Step();
  long landingAllocs = 0;
  long landings = 0;
  for (auto _ : state) {
    const long before = test::AllocationCount();
    GameEventManager::dartReachBoard(m.dart, 20, FieldType::SINGLE, withField ? m.field : nullptr);
    landingAllocs += test::AllocationCount() - before;
    // Every 8 landings a frame (untimed) lets the feedback of earlier ones run on.
    if (++landings % 8 == 0) {
      state.PauseTiming();
      m.Step();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_landing"] = static_cast<double>(landingAllocs) / static_cast<double>(landings);
  state.counters["allocs_per_sequence_start"] = static_cast<double>(perSequence);
  state.counters["sequences_started"] = withField ? 2 : 1;
  engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_DartLanding)->Arg(1)->Arg(0)->ArgNames({"flash"});

}  // namespace
