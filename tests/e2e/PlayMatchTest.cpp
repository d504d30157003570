// Whole matches on the DartsGame scene file, headless, with nothing but the
// player's own input: a synthetic performer's body seen through the real
// tracker, input controller and gesture recogniser, or fingers on the
// screen. The match is set up as darts --start does (menus skipped).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "engine/Camera.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/MatchFixture.h"
#include "play/DartBoardLayout.h"
#include "play/DartManager.h"
#include "play/PlayerController.h"
#include "support/GameScene.h"

namespace {

namespace act = ar::act;

struct Landed {
  int score;
  FieldType type;
};
std::vector<Landed> gLanded;
void NoteLanding(engine::SceneObject*, std::int32_t score, FieldType type, engine::MeshRenderer*) {
  gLanded.push_back({score, type});
}
std::vector<engine::vec2> gAims;  // the cursor at each throw
void NoteAim(engine::Transform*, float x, float y, PlayerIndex) { gAims.push_back({x, y}); }

class PlayMatch : public test::GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    gLanded.clear();
    gAims.clear();
    Load("DartsGame");
    game = world.FindFirst<GameMain>();
    ASSERT_NE(game, nullptr);
  }

  // The first frame (the match controller's first step), then a match of `mode` in play.
  void StartMatch(int mode) {
    Frame();
    ASSERT_TRUE(app::StartMatchNow(world, mode));
    player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    // Listen to landings after the match controller, as the display would.
    GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&NoteLanding>());
  }
  // The camera of play (the match's current camera moves on when it ends).
  engine::Camera& GameCam() const { return *world.Find("Cameras/GameCam")->Get<engine::Camera>(); }
  // A board point (board-local metres) in the game camera's view.
  engine::vec3 Screen(engine::vec3 boardPoint) const { return GameCam().WorldToScreenPoint(BoardToWorld(boardPoint)); }
  engine::vec3 BoardToWorld(engine::vec3 p) const {
    const engine::Transform& t = world.Find("Dartboard/DartBoard")->transform();
    return t.position() + t.rotation() * p;
  }
  int Sum() const {
    int sum = 0;
    for (const Landed& l : gLanded) sum += l.score;
    return sum;
  }

  void ThrowByTouch(engine::vec3 boardPoint);

  static constexpr engine::vec3 kTreble20{0.0f, 0.103f, 0.0f};  // board-local metres
  GameMain* game = nullptr;
  PlayerController* player = nullptr;
};

// The body alone at the treble 20: the hand cursor settles on the aim, the
// forearm's thrust throws, each dart lands on the field under the cursor
// and the match ends after the third dart with those fields' points. (The
// treble is 2 px deep on this screen and the tracked hand trembles a few
// pixels, so the aim is checked, not the treble itself.)
TEST_F(PlayMatch, ASinglePlayerMatchByTheBodyAlone) {
  ARInputController* input = world.FindFirst<ARInputController>();
  ASSERT_NE(input, nullptr);
  ar::PerformerScript script;
  script.Then(act::Stand{1.5});
  const auto aim = [this] {
    const engine::vec3 v = GameMain::CurrentCam->WorldToViewportPoint(BoardToWorld(kTreble20));
    return glm::vec2(v.x, v.y);
  };
  // Between throws the hand drops below the shoulder (off the board): a hand
  // held up for long would also be a raised hand, whose completion stops the
  // recogniser for a while.
  for (int i = 0; i < 6; ++i)
    script.Then(act::Throw{.target = aim, .aimReach = 0.6, .aimHold = 0.8})
        .Then(act::PointCursor{.viewport = {0.5f, 0.36f}, .hold = 0.8, .reach = 0.4});
  input->Session()->SetSource(std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(script))));
  StartMatch(0);
  GameEventManager::onRequireSpawnDart.Subscribe(GameEventManager::OnRequireSpawnDart::Of<&NoteAim>());
  // Three throws of 3.56 s each after 1.5 s in place: none is missed.
  ASSERT_TRUE(RunUntil([] { return gLanded.size() == 3; }, 12.5)) << gLanded.size() << " darts landed";

  ASSERT_EQ(gAims.size(), 3u);
  const engine::vec2 t20(Screen(kTreble20));
  const DartBoardLayout board;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LT(glm::length(gAims[i] - t20), 12.0f) << gAims[i].x << ", " << gAims[i].y;
    // What a real board gives where the aim ray meets the face.
    const engine::Ray ray = GameCam().ScreenPointToRay(gAims[i]);
    const engine::vec3 onFace = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
    EXPECT_EQ(gLanded[i].score, board.Classify({onFace.x, onFace.y}).score) << i;
  }
  EXPECT_EQ(game->GetPlayerScore_1(), Sum());
  // The third landing ends the match at once.
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(game->GetCurrentCamType(), GameMain::CamType::End);
}

// A finger drags the crosshair from elsewhere onto a board point and lifts.
void PlayMatch::ThrowByTouch(engine::vec3 boardPoint) {
  const engine::vec2 at(Screen(boardPoint));
  world.input().TouchDown(3, {100.0f, 100.0f});
  Frame();
  world.input().TouchMove(3, at);
  Frame();
  Frame();
  Frame();
  world.input().TouchUp(3, at);
  Frame();
  ASSERT_TRUE(RunUntil([] { return !DartManager::IsFlyingDart(); }, 3.0));
  RunUntil([] { return false; }, 0.3);
}

// Touches alone: a finger drags the crosshair onto a field and lifts to
// throw; three darts at three fields.
TEST_F(PlayMatch, ASinglePlayerMatchByTouchesAlone) {
  StartMatch(0);
  const engine::vec3 targets[] = {kTreble20, {0.0f, 0.0f, 0.0f}, {0.0f, -0.166f, 0.0f}};  // treble 20, bull, double 3
  for (const engine::vec3& target : targets) ThrowByTouch(target);
  ASSERT_EQ(gLanded.size(), 3u);
  EXPECT_EQ(gLanded[0].score, 60);
  EXPECT_EQ(gLanded[1].score, 50);
  EXPECT_EQ(gLanded[2].score, 6);
  EXPECT_EQ(game->GetPlayerScore_1(), 116);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(game->GetCurrentCamType(), GameMain::CamType::End);
}

// Two players by touch: three darts end player 1's turn, counted down
// from 301, and the match hands over to player 2.
TEST_F(PlayMatch, ATwoPlayerTurnByTouchesAlone) {
  StartMatch(1);
  EXPECT_TRUE(player->IsPlayingTwo());
  for (const engine::vec3& target : {kTreble20, kTreble20, engine::vec3(0.0f, 0.0f, 0.0f)}) ThrowByTouch(target);
  ASSERT_EQ(gLanded.size(), 3u);
  EXPECT_EQ(game->GetPlayerScore_1(), 301 - 170);
  EXPECT_EQ(game->GetPlayerScore_2(), 301);
  EXPECT_TRUE(player->IsSwitchingPlayer());
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_1);  // until the next player is in place
}

}  // namespace
