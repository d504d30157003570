// A frame of the whole game scene in play allocates nothing once every list
// has its size: counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/GameTypes.h"
#include "app/DemoPlayer.h"
#include "app/QuickStart.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "play/PlayerController.h"
#include "ui/UIManager.h"
#include "input/GestureListener.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/MatchFixture.h"
#include "support/WorldFixture.h"
#include "support/CountingAllocator.h"

namespace {

// Throws and landings so far: each starts a new phase.
int gEvents = 0;
void CountLanding(engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*) {
  ++gEvents;
}
void CountThrow(engine::Transform*, float, float, PlayerIndex) { ++gEvents; }

// A phase: the camera, the menu (-1 none), the player's status, the throws
// and landings so far, and how many completed gestures the listener is
// clearing the flags of.
struct Phase {
  int cam, menu, status, events, clearing;
  bool operator==(const Phase&) const = default;
};

class GameFrameAllocation : public test::WorldFixture {
 protected:
  void SetUp() override { test::ResetGameClassState(); }
  void TearDown() override { test::ResetGameClassState(); }
  void Frame() {
    Frames(1, 1.0f / 60.0f);
    world.input().BeginFrame();
  }
  // The game scene with a body that steps in and points at the board for good.
  void LoadWithAPointingPlayer() {
    app::RegisterGameTypes(world.types());
    ASSERT_TRUE(world.LoadScene("DartsGame").ok);
    ar::PerformerScript script;
    script.Then(ar::act::Stand{1.0}).Then(ar::act::PointCursor{.viewport = {0.5f, 0.46f}, .hold = 1e9, .reach = 0.6});
    ARInputController* input = world.FindFirst<ARInputController>();
    ASSERT_NE(input, nullptr);
    input->Session()->SetSource(
        std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(script))));
    Frame();
  }
};

// A player aiming with the body (the crosshair over the board, the hand
// following), and a finger moving about: body input, gestures, cursor,
// hand, board-range ray, match timer, canvas and animators.
TEST_F(GameFrameAllocation, AFrameInPlayAllocatesNothing) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  ASSERT_NO_FATAL_FAILURE(LoadWithAPointingPlayer());
  ASSERT_TRUE(app::StartMatchNow(world, 0));
  // Past the sixth second, when the throwing hint comes up with its
  // picture sequence: the steady state of play with nobody scoring.
  for (int i = 0; i < 420; ++i) Frame();
  PlayerController& player = *PlayerController::Instance();
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_GT(player.GetCursorImage()->color.a, 0.99f);  // the cursor is over the board

  const long before = test::AllocationCount();
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(test::AllocationCount() - before, 0);
  // Touches while the body plays (the hand drives the cursor; the finger's
  // phases are still read).
  world.input().TouchDown(0, {10.0f, 10.0f});
  Frame();
  const long withTouch = test::AllocationCount();
  for (int i = 0; i < 60; ++i) {
    world.input().TouchMove(0, {10.0f + static_cast<float>(i), 10.0f});
    Frame();
  }
  EXPECT_EQ(test::AllocationCount() - withTouch, 0);
  engine::Log::SetSink(previous);
}

// A dart landing in a two-player match: the hub's event, the landing's
// sound and burst, the feedback and field-flash sequences, the pop-up's
// tweens and their completions, the score's count. Once the first landings
// have given every pool and list its size, a landing and the two seconds
// of feedback after it allocate nothing, the landing's own frame included.
TEST_F(GameFrameAllocation, ALandingAndItsFeedbackAllocateNothing) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  ASSERT_NO_FATAL_FAILURE(LoadWithAPointingPlayer());
  GameMain* game = world.FindFirst<GameMain>();
  game->TurnTime_Two = 1e9f;
  game->RoundDartCount_Double = 1 << 30;  // the turn never ends
  ASSERT_TRUE(app::StartMatchNow(world, 1));
  auto land = [&] { GameEventManager::dartReachBoard(nullptr, 1, FieldType::SINGLE, nullptr); };
  for (int i = 0; i < 600; ++i) {  // past the throwing hint, and five landings to warm up
    if (i % 120 == 0 && i > 0) land();
    Frame();
  }
  const int scoreBefore = game->GetPlayerScore_1();
  const long before = test::AllocationCount();
  for (int i = 0; i < 10 * 120; ++i) {
    if (i % 120 == 0) land();
    Frame();
  }
  EXPECT_EQ(test::AllocationCount() - before, 0) << "allocations in ten landings";
  EXPECT_EQ(game->GetPlayerScore_1(), scoreBefore - 10);  // they all counted
  engine::Log::SetSink(previous);
}

// Every phase of whole games played by the demo from the splash: the
// menus, the tutorials, the fly-in, the countdown, play, the replay, the
// next player shown, the hand-over, the end show and the result. Once a
// phase has played, every frame of the next like it allocates nothing, the
// frame that starts it (a menu opening, a camera's switch and fade, a throw,
// a landing's feedback, a gesture's completion) included.
TEST_F(GameFrameAllocation, TheFramesOfEveryPhaseAllocateNothing) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  app::RegisterGameTypes(world.types());
  ASSERT_TRUE(world.LoadScene("Splash").ok);
  world.AddSceneLoadedHook(
      [](engine::World& w, const engine::SceneLoadResult&) { app::ConnectBody(w, app::BodySource::Demo); });
  for (int i = 0; i < 200; ++i) Frame();
  ASSERT_EQ(world.sceneName(), "DartsGame");
  gEvents = 0;
  GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&CountLanding>());
  GameEventManager::onRequireSpawnDart.Subscribe(GameEventManager::OnRequireSpawnDart::Of<&CountThrow>());
  const GameMain* game = world.FindFirst<GameMain>();
  const UIManager* ui = UIManager::Instance();
  const PlayerController* player = PlayerController::Instance();
  const GestureListener* gestures = world.FindFirst<GestureListener>();
  // The spoken scores are loaded when first heard; they are loaded here
  // beforehand, as a long enough game would have.
  for (int score = 0; score <= 60; ++score)
    world.resources().Load<engine::AudioClip>("Audio/NumberLoud/" + std::to_string(score));
  auto now = [&] {
    const int menu = ui->GetCurrentActiveUI() ? static_cast<int>(ui->GetCurrentMenuIdentifier()) : -1;
    return Phase{static_cast<int>(game->GetCurrentCamType()), menu, static_cast<int>(player->GetPlayStatus()),
                 gEvents, gestures->RunningSequenceCount("ClearFlags")};
  };
  // The allocation count and the phase after every frame, kept in room made
  // beforehand; the windows are cut out afterwards.
  // Two whole matches, so the end show and the result play twice.
  constexpr int kFrames = 60 * 900;
  std::vector<long> counts;
  std::vector<Phase> phases;
  counts.reserve(kFrames);
  phases.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    Frame();
    counts.push_back(test::AllocationCount());
    phases.push_back(now());
  }
  // Every frame of a phase counts, the one that opened it included, once a
  // phase of its kind has played before: the first of a kind fills the
  // pools and lists it uses and binds its animators' clips, so it counts
  // from half a second in (the mode's tutorial plays only once). The first
  // turn's three throws and landings fill the dart pool: its phases wait.
  constexpr int kFirstTurn = 6;
  constexpr std::size_t kOpening = 30;
  std::set<std::pair<int, int>> seen;  // (camera, menu) of the phases counted
  std::set<std::tuple<int, int, int, int>> played;  // (camera, menu, status, clearing)
  for (std::size_t begin = 1; begin < phases.size();) {
    std::size_t end = begin;
    while (end < phases.size() && phases[end] == phases[begin]) ++end;
    const Phase& p = phases[begin];
    const bool again = !played.insert({p.cam, p.menu, p.status, p.clearing}).second;
    const std::size_t from = again ? begin - 1 : begin + kOpening;
    if ((p.events == 0 || p.events >= kFirstTurn) && from + 1 < end) {
      seen.insert({p.cam, p.menu});
      EXPECT_EQ(counts[end - 1] - counts[from], 0) << "camera " << p.cam << ", menu " << p.menu << ", status "
                                                   << p.status << ", after event " << p.events << ", frames "
                                                   << from + 1 << " to " << end << (again ? "" : " (the first)");
    }
    begin = end;
  }
  using M = MenuIdentifier;
  using C = GameMain::CamType;
  const auto at = [](C c, M m) { return std::make_pair(static_cast<int>(c), static_cast<int>(m)); };
  for (const auto& want : {at(C::Start, M::Main), at(C::Start, M::Tutorial), at(C::Start, M::GameMode),
                           at(C::Start, M::TutorialModeTwo), at(C::Game, M::Ready), at(C::Dart, M::ScoreCollect),
                           at(C::Role, M::Ready), at(C::Start, M::SwitchPlayer), at(C::End, M::Ready),
                           at(C::End, M::End), at(C::Start, M::TutorialModeOne)})
    EXPECT_TRUE(seen.count(want)) << "camera " << want.first << ", menu " << want.second << " never counted";
  engine::Log::SetSink(previous);
}

}  // namespace
