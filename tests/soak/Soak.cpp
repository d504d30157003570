// darts_soak: many whole matches of both modes on the real DartsGame scene,
// headless, driven by seeded random input: touches (on and off the board,
// and at NaN, infinite and huge places), keys, bodies (the demo player, or
// garbage skeletons with NaN, infinite and huge joints) and screens from
// 1x1 to 8000x8000 pixels. After every landing it checks that the dart
// scored what the board gives where it stuck, and that the score moved by
// exactly that, for the player who threw it (or not at all once its turn
// had ended). Any fault, a match that never ends, or a crash fails it.
// DARTS_SOAK_ONLY=<match> plays one match of the list alone, and
// DARTS_SOAK_TRACE=1 prints the match's state every 20 s of game time.
//
//   darts_soak [--matches N] [--seed S] [--verbose]
//
// Matches start either as darts --start does or through the menus by keys
// (Start below: another starter, by touch or by body, joins that list); the
// next player confirms the switch-player screen with K. The random keys and
// touches work the menus as well: a pause, a continue, a way back to the main
// menu (which ends the match as "left through the menus").

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/DemoPlayer.h"
#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/ManualSource.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"
#include "play/DartBoardLayout.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "ui/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;        // seconds a frame steps the game
constexpr int kMaxMatchFrames = 30 * 60 * 30;  // thirty minutes of game time: a match that runs longer hangs
constexpr int kFramesAfterEnd = 90;            // the end show plays on a while

void ResetGameClassState() {
  app::ResetGameClassState();
}

// ---- the landing check --------------------------------------------------------

// The match as it stood just before the match controller heard of a landing.
struct Before {
  std::int32_t mode = 0, score1 = 0, score2 = 0, collect = 0;
  PlayerIndex current = PlayerIndex::Player_1;
  bool turnEnded = false;
};

struct Checker {
  engine::World* world = nullptr;
  GameMain* game = nullptr;
  Before before;
  int landings = 0;
  std::vector<std::string> faults;

  void Fault(std::string what) {
    if (faults.size() < 20) faults.push_back(std::move(what));
  }
};
Checker gCheck;

// Heard before the match controller (subscribed before the scene loads).
void BeforeLanding(engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*) {
  GameMain* g = gCheck.game;
  const PlayerController* player = PlayerController::Instance();
  if (!g || !player) return;
  const PlayStatus status = player->GetPlayStatus();
  gCheck.before = {g->GetPlayMode(),     g->GetPlayerScore_1(),
                   g->GetPlayerScore_2(), g->GetCollectScore(),
                   g->GetCurPlayerIndex(), status == PlayStatus::Wait || status == PlayStatus::SwitchPlayer};
}

// What the board gives near `p` (board-local metres): the score there or
// within 1.5 mm, as the field meshes (polygons, padded for the ray casts)
// and the reference rule may part along an edge or a 1 mm wire.
bool BoardGives(const DartBoardLayout& board, engine::vec2 p, std::int32_t score) {
  constexpr float kStep = 0.00025f;
  for (int i = -6; i <= 6; ++i)
    for (int j = -6; j <= 6; ++j) {
      const BoardHit hit = board.Classify(p + kStep * engine::vec2(float(i), float(j)));
      if ((hit.field ? hit.score : 0) == score) return true;
    }
  return false;
}

// Heard after the match controller.
void AfterLanding(engine::SceneObject* dart, std::int32_t score, FieldType type, engine::MeshRenderer*) {
  GameMain* g = gCheck.game;
  if (!g) return;
  ++gCheck.landings;
  const Before& b = gCheck.before;
  const std::string at = "landing " + std::to_string(gCheck.landings) + " (" + std::to_string(score) + " points): ";
  if (dart) {
    if (engine::SceneObject* face = gCheck.world->Find("Dartboard/DartBoard")) {
      const engine::vec3 local = face->transform().InverseTransformPoint(dart->transform().position());
      if (!BoardGives(DartBoardLayout{}, {local.x, local.y}, score)) {
        const BoardHit hit = DartBoardLayout{}.Classify({local.x, local.y});
        char where[160];
        std::snprintf(where, sizeof where, "the board gives %d (field type %d) where the dart stuck, (%.4f, %.4f, %.4f) m",
                      hit.field ? hit.score : 0, static_cast<int>(hit.kind), local.x, local.y, local.z);
        gCheck.Fault(at + "field type " + std::to_string(static_cast<int>(type)) + ", but " + where);
      }
    }
  }
  if (score < 0 || score > 60 || (type == FieldType::WIRE && score != 0))
    gCheck.Fault(at + "not a score a dart can make");
  std::int32_t want1 = b.score1, want2 = b.score2;
  if (!b.turnEnded) {
    if (b.mode == 0) {
      want1 += score;
    } else {
      std::int32_t& remainder = b.current == PlayerIndex::Player_1 ? want1 : want2;
      remainder = remainder - score < 0 ? remainder + b.collect : remainder - score;  // a bust: back to the turn's start
    }
  }
  if (g->GetPlayerScore_1() != want1 || g->GetPlayerScore_2() != want2)
    gCheck.Fault(at + "scores " + std::to_string(g->GetPlayerScore_1()) + "/" + std::to_string(g->GetPlayerScore_2()) +
                 ", expected " + std::to_string(want1) + "/" + std::to_string(want2) +
                 (b.turnEnded ? " (its turn had ended)" : ""));
}

// ---- input ----------------------------------------------------------------------

using Rng = std::mt19937;

float Uniform(Rng& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
int Dice(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// A coordinate: mostly on the screen, sometimes far off it or not a number.
float Wild(Rng& rng, float extent) {
  switch (Dice(rng, 40)) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -std::numeric_limits<float>::infinity();
    case 3: return 3.0e38f;
    case 4: return -1.0e9f;
    default: return Uniform(rng, -0.1f * extent, 1.1f * extent);
  }
}

// Who stands in front of the camera during a match.
enum class Body { None, Demo, Garbage };

class Driver {
 public:
  Driver(engine::World& world, Rng& rng, Body body) : world_(world), rng_(rng), body_(body) {}

  void Connect() {
    if (body_ == Body::Demo) app::ConnectBody(world_, app::BodySource::Demo);
    if (body_ == Body::Garbage)
      if (ARInputController* input = world_.FindFirst<ARInputController>(true))
        if (ARSession* session = input->Session()) {
          auto manual = std::make_unique<ar::ManualSource>();
          garbage_ = manual.get();  // owned by the session's tracker, which the world outlives
          session->SetSource(std::move(manual));
        }
  }

  // The next frame's input, on top of what the last frame left held.
  void Feed(int frame) {
    engine::InputState& in = world_.input();
    if (frame % 240 == 0 && Dice(rng_, 3) == 0) Resize();
    Throws(in);
    Noise(in);
    if (garbage_ && frame % 3 == 0) Garbage();
  }

 private:
  void Resize() {
    // Log-uniform from 1 to 8000 a side, now and then the extremes themselves.
    auto side = [&] {
      const int pick = Dice(rng_, 10);
      if (pick == 0) return 1;
      if (pick == 1) return 8000;
      return static_cast<int>(std::exp(Uniform(rng_, 0.0f, std::log(8000.0f))));
    };
    world_.SetScreenSize(side(), side());
  }

  // A finger that drags the crosshair onto a board point and lifts, now and again.
  void Throws(engine::InputState& in) {
    if (throwFrames_ == 0) {
      if (Dice(rng_, 20) != 0) return;
      throwFrames_ = 4 + Dice(rng_, 6);
      const float r = 0.2f * std::sqrt(Uniform(rng_, 0.0f, 1.0f)), a = Uniform(rng_, 0.0f, 6.2832f);
      aim_ = Aim({r * std::cos(a), r * std::sin(a), 0.0f});
      in.TouchDown(kThrowFinger, {Uniform(rng_, 0.0f, float(world_.screenWidth())), 10.0f});
      return;
    }
    if (--throwFrames_ > 0)
      in.TouchMove(kThrowFinger, aim_);
    else
      in.TouchUp(kThrowFinger, aim_);
  }

  // The screen point of a board point in the current camera's view.
  engine::vec2 Aim(engine::vec3 boardPoint) const {
    engine::SceneObject* face = world_.Find("Dartboard/DartBoard");
    const engine::Camera* cam = GameMain::CurrentCam.get();
    if (!face || !cam) return {0.0f, 0.0f};
    const engine::vec3 p = face->transform().position() + face->transform().rotation() * boardPoint;
    return engine::vec2(cam->WorldToScreenPoint(p));
  }

  // Other fingers and keys, at random.
  void Noise(engine::InputState& in) {
    const float w = float(world_.screenWidth()), h = float(world_.screenHeight());
    if (Dice(rng_, 60) == 0) {
      const int finger = Dice(rng_, 3);
      const engine::vec2 at{Wild(rng_, w), Wild(rng_, h)};
      switch (Dice(rng_, 3)) {
        case 0: in.TouchDown(finger, at); break;
        case 1: in.TouchMove(finger, at); break;
        default: in.TouchUp(finger, at); break;
      }
    }
    if (Dice(rng_, 300) == 0) {
      static constexpr engine::Key kKeys[] = {engine::Key::K, engine::Key::J, engine::Key::L, engine::Key::Space,
                                              engine::Key::Return, engine::Key::A};
      const engine::Key key = kKeys[Dice(rng_, 6)];
      if (Dice(rng_, 2) == 0)
        in.KeyDown(key);
      else
        in.KeyUp(key);
    }
  }

  // People whose joints are anywhere, or nowhere at all.
  void Garbage() {
    std::vector<ar::BodyObservation> people(static_cast<std::size_t>(Dice(rng_, 3)));
    std::uint64_t key = 1;
    for (ar::BodyObservation& person : people) {
      person.person = key++;
      person.state = Dice(rng_, 5) == 0 ? ar::EngineTrackingState::Paused : ar::EngineTrackingState::Tracking;
      person.action = Dice(rng_, 200) - 100;
      for (int i = 0; i < ar::kJointCount; ++i) {
        ar::JointSample s;
        s.coord3D = {Wild(rng_, 2.0f) - 1.0f, Wild(rng_, 2.0f) - 1.0f, -Wild(rng_, 4.0f)};
        s.coord2D = {Wild(rng_, 2.0f) - 1.0f, Wild(rng_, 2.0f) - 1.0f, 0.0f};
        s.valid3D = Dice(rng_, 8) != 0;
        s.valid2D = Dice(rng_, 2) != 0;
        s.confidence = Wild(rng_, 1.0f);
        person.skeleton.set(ar::JointAt(i), s);
      }
    }
    garbage_->Set(std::move(people));
  }

  static constexpr int kThrowFinger = 7;
  engine::World& world_;
  Rng& rng_;
  Body body_;
  ar::ManualSource* garbage_ = nullptr;
  int throwFrames_ = 0;
  engine::vec2 aim_{0.0f};
};

// ---- matches --------------------------------------------------------------------

// One frame of the soak's world.
struct Stepper {
  engine::World& world;
  engine::ManualClock& clock;
  void Frame() {
    clock.Advance(kFrame);
    world.Step(kFrame);
    world.input().BeginFrame();
  }
  void Press(engine::Key key) {
    world.input().KeyDown(key);
    Frame();
    world.input().KeyUp(key);
    Frame();
  }
};

// How a match is started on a freshly loaded scene; false when it cannot be.
enum class Start { Quick, Menus };

// As darts --start does.
bool QuickStart(Stepper& step, std::int32_t mode) {
  step.Frame();  // the match controller's first step
  return app::StartMatchNow(step.world, mode);
}

// As a player does with the keys: the set-up guide, the main menu, the
// tutorial, the mode (L for two players), the mode's tutorial, then
// the fly-in and the ready countdown.
bool MenuStart(Stepper& step, std::int32_t mode) {
  step.Frame();
  for (engine::Key key : {engine::Key::K, engine::Key::K, engine::Key::K}) step.Press(key);
  if (mode == 1) step.Press(engine::Key::L);  // single player is chosen first
  for (engine::Key key : {engine::Key::K, engine::Key::K}) step.Press(key);
  for (int i = 0; i < 15 * 30; ++i) {
    const PlayerController* player = PlayerController::Instance();
    if (player && player->IsPlaying()) return player->GetPlayMode() == mode;
    step.Frame();
  }
  return false;
}

struct MatchResult {
  bool ended = false;
  bool abandoned = false;  // left through the menus before its end
  int frames = 0;
  int landings = 0;
  std::vector<std::string> faults;
};

MatchResult PlayMatch(std::uint32_t seed, std::int32_t mode, Body body, Start start) {
  MatchResult result;
  ResetGameClassState();
  gCheck = {};
  Rng rng(seed);
  engine::ManualClock clock;
  engine::WorldConfig config;
  config.seed = seed;
  config.realClock = &clock;
  auto world = std::make_unique<engine::World>(config);
  app::RegisterGameTypes(world->types());
  GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&BeforeLanding>());
  const engine::SceneLoadResult loaded = world->LoadScene("DartsGame");
  if (!loaded.ok) {
    result.faults.push_back("the scene did not load: " + loaded.error);
    return result;
  }
  GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&AfterLanding>());
  gCheck.world = world.get();
  gCheck.game = world->FindFirst<GameMain>();
  Driver driver(*world, rng, body);
  driver.Connect();

  Stepper step{*world, clock};
  if (!(start == Start::Quick ? QuickStart(step, mode) : MenuStart(step, mode))) {
    result.faults.push_back(start == Start::Quick ? "the match did not start" : "the menus did not start the match");
    return result;
  }
  int menuWait = 0, endFrames = -1;
  bool releaseK = false;
  for (int frame = 1; frame < kMaxMatchFrames; ++frame) {
    driver.Feed(frame);
    clock.Advance(kFrame);
    world->Step(kFrame);
    world->input().BeginFrame();
    result.frames = frame;
    if (std::getenv("DARTS_SOAK_TRACE") && frame % 600 == 0 && gCheck.game && UIManager::Instance() && PlayerController::Instance())
      std::printf("  frame %d: menu %d status %d cam %d left %.1f round %d fire %d player %d scores %d/%d\n", frame,
                  int(UIManager::Instance()->GetCurrentMenuIdentifier()), int(PlayerController::Instance()->GetPlayStatus()),
                  int(gCheck.game->GetCurrentCamType()), gCheck.game->GetTwoLeftTime(), gCheck.game->GetRoundCount(),
                  gCheck.game->GetFireCount(), int(gCheck.game->GetCurPlayerIndex()), gCheck.game->GetPlayerScore_1(),
                  gCheck.game->GetPlayerScore_2());
    // The next player confirms the switch-player screen with K, and a player
    // who paused comes back and continues with K, each a little later every
    // time (the random keys and touches may beat them to it).
    UIManager* ui = UIManager::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (releaseK) {
      world->input().KeyUp(engine::Key::K);
      releaseK = false;
    }
    const bool waiting = ui && player &&
                         ((ui->GetCurrentMenuIdentifier() == MenuIdentifier::SwitchPlayer && player->IsSwitchingPlayer()) ||
                          (ui->GetCurrentMenuIdentifier() == MenuIdentifier::Pause &&
                           player->GetPlayStatus() == PlayStatus::Pause));
    if (!waiting) {
      menuWait = 0;
    } else if (menuWait == 0) {
      menuWait = 10 + Dice(rng, ui->GetCurrentMenuIdentifier() == MenuIdentifier::Pause ? 600 : 60);
    } else if (--menuWait == 0) {
      world->input().KeyDown(engine::Key::K);
      releaseK = true;
    }
    if (endFrames < 0 && gCheck.game && gCheck.game->GetCurrentCamType() == GameMain::CamType::End) endFrames = 0;
    if (endFrames >= 0 && ++endFrames > kFramesAfterEnd) {
      result.ended = true;
      break;
    }
    // The random keys and touches work the menus too: a pause screen's way
    // back to the main menu abandons the match.
    if (endFrames < 0 && ui && player && ui->GetCurrentMenuIdentifier() == MenuIdentifier::Main &&
        player->GetPlayStatus() == PlayStatus::Wait) {
      result.ended = result.abandoned = true;
      break;
    }
  }
  if (!result.ended) {
    const UIManager* ui = UIManager::Instance();
    const PlayerController* player = PlayerController::Instance();
    gCheck.Fault("the match did not end within " + std::to_string(kMaxMatchFrames) + " frames (menu " +
                 std::to_string(ui ? static_cast<int>(ui->GetCurrentMenuIdentifier()) : -1) + ", play status " +
                 std::to_string(player ? static_cast<int>(player->GetPlayStatus()) : -1) + ", camera " +
                 std::to_string(gCheck.game ? static_cast<int>(gCheck.game->GetCurrentCamType()) : -1) + ")");
  }
  result.landings = gCheck.landings;
  result.faults = gCheck.faults;
  world.reset();
  ResetGameClassState();
  return result;
}

const char* BodyName(Body b) { return b == Body::None ? "none" : b == Body::Demo ? "demo" : "garbage"; }

}  // namespace

int main(int argc, char** argv) {
  int matches = 24;
  std::uint32_t seed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--matches" && i + 1 < argc) {
      matches = std::atoi(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr, "usage: darts_soak [--matches N] [--seed S] [--verbose]\n");
      return 2;
    }
  }
  engine::Log::SetSink(nullptr);  // the game's own lines would drown the report
  int failed = 0, ended = 0, abandoned = 0, landings = 0;
  long frames = 0;
  const int only = std::getenv("DARTS_SOAK_ONLY") ? std::atoi(std::getenv("DARTS_SOAK_ONLY")) : -1;
  for (int m = 0; m < matches; ++m) {
    if (only >= 0 && m != only) continue;
    const std::uint32_t matchSeed = seed * 1000003u + static_cast<std::uint32_t>(m);
    const std::int32_t mode = m % 2;
    const Body body = static_cast<Body>((m / 2) % 3);
    const Start start = (m / 6) % 2 == 0 ? Start::Quick : Start::Menus;
    const MatchResult r = PlayMatch(matchSeed, mode, body, start);
    frames += r.frames;
    landings += r.landings;
    ended += r.ended ? 1 : 0;
    abandoned += r.abandoned ? 1 : 0;
    if (verbose || !r.faults.empty())
      std::printf("match %d (seed %u, %s, body %s, started %s): %d frames, %d darts landed%s%s\n", m, matchSeed,
                  mode == 0 ? "single" : "two players", BodyName(body),
                  start == Start::Quick ? "as --start does" : "through the menus", r.frames, r.landings,
                  r.abandoned ? ", left through the menus" : "", r.faults.empty() ? "" : ", FAILED");
    for (const std::string& f : r.faults) std::printf("  %s\n", f.c_str());
    if (!r.faults.empty()) ++failed;
  }
  std::printf("darts_soak: %d matches (seed %u), %d ended (%d of them left through the menus), %d darts landed, %ld "
              "frames, %d failed\n",
              matches, seed, ended, abandoned, landings, frames, failed);
  return failed == 0 ? 0 : 1;
}
