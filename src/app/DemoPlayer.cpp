#include "app/DemoPlayer.h"

#include <array>
#include <memory>
#include <string>

#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "ar/RecordedSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/GameMain.h"
#include "play/PlayerController.h"
#include "ui/UIManager.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Result.h"

namespace app {
namespace {

// Board-local points the demo aims at, in turn: treble 20, treble 20, bull,
// treble 19, single 20 (metres, the face at z = 0, 20 at the top).
constexpr std::array<engine::vec3, 5> kDemoTargets{{
    {0.0f, 0.103f, 0.0f}, {0.0f, 0.103f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.0318f, -0.098f, 0.0f}, {0.0f, 0.06f, 0.0f}}};

constexpr double kRoundPause = 0.8;  // seconds with the hand lowered between two throws
constexpr double kLookAhead = 3.0;   // seconds of script kept ahead of the performer
constexpr int kPauseEvery = 8;     // the demo pauses once in this many starts of play
constexpr std::size_t kScriptRoom = 4096;  // moves the demo's script has room for before it grows (about 3 hours)

// Where a board point shows in the current camera's view (viewport 0..1).
glm::vec2 ViewportOf(engine::World& world, engine::vec3 boardPoint) {
  engine::Camera* camera = GameMain::CurrentCam ? GameMain::CurrentCam.get() : engine::Camera::Main(world);
  if (!camera) return {0.5f, 0.55f};
  engine::vec3 p = boardPoint;
  if (engine::SceneObject* board = world.Find("Dartboard/DartBoard"))
    p = board->transform().position() + board->transform().rotation() * boardPoint;
  const engine::vec3 v = camera->WorldToViewportPoint(p);
  return {v.x, v.y};
}

// What the demo has played through, to vary its choices.
struct DemoMemory {
  DemoPlan plan;
  int round = 0;       // throws so far
  int results = 0;     // result screens seen
  bool onResult = false;
  int turns = 0;        // times play began (turns, and play again after a pause)
  bool playing = false;  // play ran last frame
};

// A menu gesture, then the hand down again so the recogniser starts afresh.
void Confirm(ar::PerformerScript& script) {
  script.Then(ar::act::RaiseRightHand{.hold = 1.8, .reach = 0.5}).Then(ar::act::Stand{.hold = 0.8, .reach = 0.5});
}

void Choose(ar::PerformerScript& script) {
  script.Then(ar::act::StretchRightArm{.hold = 1.8, .reach = 0.5}).Then(ar::act::Stand{.hold = 0.8, .reach = 0.5});
}

bool Enabled(const engine::Ref<engine::Image>& image) { return image && image->enabled(); }

// The next thing the demo does in the menus: confirm what is shown, or
// first choose the option it wants. Two-player matches and single-player
// ones take turns; a result screen goes back to the main menu every other
// time and plays again otherwise.
void NextMenuMove(ar::PerformerScript& script, DemoMemory& memory) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (ui->IsSetupShown()) return Confirm(script);
  const MenuIdentifier menu = ui->GetCurrentActiveUI() ? ui->GetCurrentMenuIdentifier() : MenuIdentifier::Max;
  if (menu != MenuIdentifier::End) memory.onResult = false;
  switch (menu) {
    case MenuIdentifier::Main:
    case MenuIdentifier::Tutorial:
    case MenuIdentifier::TutorialModeOne:
    case MenuIdentifier::TutorialModeTwo:
    case MenuIdentifier::SwitchPlayer:
    case MenuIdentifier::Pause:
      return Confirm(script);
    case MenuIdentifier::GameMode: {
      const auto* mode = ui->GetMenu(menu)->Get<UI_GameMode>();
      const bool wantTwo = (memory.results + memory.plan.firstMode) % 2 == 1;
      const bool twoSelected = mode && Enabled(mode->ButtonTwoSelect);
      return wantTwo == twoSelected ? Confirm(script) : Choose(script);
    }
    case MenuIdentifier::End: {
      if (!memory.onResult) {
        memory.onResult = true;
        ++memory.results;
      }
      const auto* result = ui->GetMenu(menu)->Get<UI_Result>();
      const bool wantBack = memory.results % 2 == 1;
      const bool backSelected = result && Enabled(result->ButtonBackSelect);
      return wantBack == backSelected ? Confirm(script) : Choose(script);
    }
    default:
      // Fly-ins, countdowns, replays and shows: the hands stay down (every
      // move ends with them down) while the demo watches.
      break;
  }
}

}  // namespace

void AddDemoRound(engine::World& world, ar::PerformerScript& script, int round) {
  // Two pointers: the aim fits in the function's own storage, so a round
  // added during play allocates nothing.
  const engine::vec3* target = &kDemoTargets[static_cast<std::size_t>(round) % kDemoTargets.size()];
  engine::World* w = &world;
  // A steady aim lets the game's cursor settle on the hand before the throw;
  // between throws the hand drops below the shoulder, since a hand held up
  // for long is also a raised hand, whose completion stops the recogniser
  // for a while and would swallow the next throw.
  ar::act::Throw thr;
  thr.target = [w, target] { return ViewportOf(*w, *target); };
  thr.aimReach = 0.6;
  thr.aimHold = 0.8;
  script.Then(thr).Then(ar::act::PointCursor{.viewport = {0.5f, 0.36f}, .hold = kRoundPause, .reach = 0.4});
}

bool ConnectBody(engine::World& world, BodySource source, DemoPlan plan) {
  if (source == BodySource::None || source == BodySource::Camera) return true;
  ARInputController* input = world.FindFirst<ARInputController>(true);
  ARSession* session = input ? input->Session() : nullptr;
  if (!session) {
    engine::Log::Warning("darts: --body needs a scene with an input controller (ARInputController)");
    return false;
  }
  if (source == BodySource::Recording) {
    const auto text = world.resources().LoadText("Data/joint_xyz");
    if (!text) {
      engine::Log::Warning("darts: --body recording: the resource Data/joint_xyz is missing");
      return false;
    }
    ar::RecordedSource::Options options;
    options.loop = true;
    auto recording = std::make_unique<ar::RecordedSource>(*text, options);
    if (!recording->LoadError().empty())
      engine::Log::Warning("darts: --body recording: Data/joint_xyz: " + recording->LoadError() +
                           "; only the lines before it play");
    session->SetSource(std::move(recording));
    return true;
  }
  // The demo performer: steps into place, then works the menus with its
  // gestures and plays match after match.
  ar::PerformerScript start;
  start.Reserve(kScriptRoom);
  start.Then(ar::act::Stand{1.5});
  auto people = std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(start)));
  ar::PerformerSource* demo = people.get();  // owned by the session's tracker, which the world outlives
  session->SetSource(std::move(people));
  auto memory = std::make_shared<DemoMemory>();
  memory->plan = plan;
  engine::Ref<ARSession> alive = session;  // the source goes with the session
  world.AddFrameHook([demo, memory, alive](engine::World& w) {
    if (!alive) return;
    ar::Performer& performer = demo->At(0);
    ar::PerformerScript& script = performer.Script();
    PlayerController* player = PlayerController::Instance();
    const bool playing = player && player->IsPlaying();
    if (memory->playing && !playing) {
      // Play is over (or paused): the throws queued ahead are dropped and
      // the arm comes down, since an arm held up would also confirm.
      script.CutAfter(performer.Time());
      script.Then(ar::act::Stand{.hold = 0.5, .reach = 0.5});
    }
    if (playing && !memory->playing && ++memory->turns % kPauseEvery == 2) {
      // Now and then the demo pauses at the start of a turn, holding the
      // pause posture, and continues from the pause screen.
      script.CutAfter(performer.Time());
      script.Then(ar::act::PausePose{.hold = 5.0}).Then(ar::act::Stand{.hold = 0.5, .reach = 0.5});
    }
    memory->playing = playing;
    if (playing) {
      // Throw on and on, a few seconds of throws ahead.
      while (script.End() < performer.Time() + kLookAhead) AddDemoRound(w, script, memory->round++);
      return;
    }
    // Menus: one move at a time, each chosen when the last has played out.
    if (script.End() <= performer.Time()) NextMenuMove(script, *memory);
  });
  return true;
}

}  // namespace app
