// GameMain's creation (registration of the managers, the language), its
// subscriptions, its start-up and the camera switching it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "l10n/Localization.h"
#include "match/EnemyManager.h"
#include "match/MatchFixture.h"

namespace {

class MatchStart : public test::MatchFixture {
 protected:
  // Gives the index of the first log line equal to text, or the log's size when there is none, so
  // that a missing line compares as later than each line that was logged.
  std::size_t LineIndex(const std::string& text) const {
    const auto& lines = log.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return i;
    return lines.size();
  }
  // One subscriber count per event, ten in all. Callers compare the whole vector with ten equal
  // values, so a handler left out or subscribed twice shows up as a single unequal entry.
  std::vector<std::size_t> Subscribers() const {
    using G = GameEventManager;
    return {G::onDamageEvent.Count(),  G::onDartReachBoard.Count(), G::onSwitchPlayerInput.Count(),
            G::onPauseGame.Count(),    G::onStartCamEnd.Count(),    G::onShowCamEnd.Count(),
            G::onDartCamEnd.Count(),   G::onStageCamEnd.Count(),    G::onCloseTutorial.Count(),
            G::onReadyEnd.Count()};
  }
};

// A pool that notes what the match controller had counted when the pool
// heard of a landing.
class ProbePool : public Factory {
  ENGINE_BEHAVIOUR(ProbePool)
 public:
  // Static, so the test can read it without finding the copied pool. It stays -1 until a landing
  // is heard, and a landing heard with no GameMain in the world sets -1 again.
  static inline int seenFireCount = -1;
  // Looks GameMain up at the moment of the landing and reads its count as it stands then. Whether
  // that count already includes this dart depends on which of the two subscribed first.
  void onDartReachBoard(engine::SceneObject*, std::int32_t, FieldType, engine::MeshRenderer*) {
    const auto* main = world().FindFirst<GameMain>();
    seenFireCount = main ? main->GetFireCount() : -1;
  }

 protected:
  // Subscribing here, in the pool's own set-up, ties the place in the event's order to the moment
  // the pool is copied.
  void InitFactory() override {
    GameEventManager::onDartReachBoard.Subscribe(
        GameEventManager::OnDartReachBoard::Of<&ProbePool::onDartReachBoard>(this));
  }
};

TEST_F(MatchStart, RegistersTheManagersInOrderAndQuietly) {
  // The templates are assigned before Build because GameMain copies them while it is being
  // created.
  dartManagerTemplate = MakeTemplate("DartManager", [](engine::SceneObject& root) { root.Add<ProbePool>(); });
  waveManagerTemplate = MakeTemplate("WaveManager", [](engine::SceneObject& root) { root.Add<WaveManager>(); });
  Build();
  const std::size_t player = LineIndex("Instantiate playerController");
  const std::size_t pool = LineIndex("Instantiate dartManager");
  const std::size_t enable = LineIndex("Game Main on enable");
  // Checking the last line for presence is enough: a missing line has the log's size as its index,
  // so the chain player < pool < enable would fail if either earlier line were absent.
  ASSERT_LT(enable, log.Lines().size());
  EXPECT_LT(player, pool);
  EXPECT_LT(pool, enable);
  EXPECT_FALSE(log.ContainsPrefix("[Singleton]"));
  // The copies are the instances: reading them looks nothing up.
  EXPECT_EQ(UIManager::Instance()->object().name(), "UIManager");
  EXPECT_EQ(PlayerController::Instance()->object().name(), "PlayerController");
  EXPECT_EQ(Factory::Instance()->object().name(), "DartManager");
  EXPECT_EQ(SoundManager::Instance()->object().name(), "SoundManager");
  EXPECT_EQ(WaveManager::Instance()->object().name(), "WaveManager");
  EXPECT_TRUE(UIManager::Instance()->object().keptAcrossLoads());
  // Repeated after the reads above, since Instance() logs a [Singleton] line when it has to create
  // a manager or finds its slot quitting. Silence here means that each read returned a registered
  // copy.
  EXPECT_FALSE(log.ContainsPrefix("[Singleton]"));
  // The pool was copied (and subscribed) before GameMain subscribed.
  StartSingle();
  Land(20);
  // The pool saw 0 and GameMain ends at 1 for the same dart, so the pool was called first. With
  // the subscriptions the other way round the pool would have seen 1.
  EXPECT_EQ(ProbePool::seenFireCount, 0);
  EXPECT_EQ(game->GetFireCount(), 1);
}

TEST_F(MatchStart, AnEnemyPoolAfterTheDartPoolIsDestroyedAndQuitsThePoolSlot) {
  dartManagerTemplate = MakeTemplate("DartManager", [](engine::SceneObject& root) { root.Add<Factory>(); });
  enemyManagerTemplate = MakeTemplate("EnemyManager", [](engine::SceneObject& root) { root.Add<EnemyManager>(); });
  Build();
  EXPECT_EQ(world.FindFirst<EnemyManager>(), nullptr);
  // Destroying the second pool marks the Factory slot as quitting, and from then on Instance()
  // returns null with the warning below, even though the dart pool was registered first.
  EXPECT_TRUE(Factory::applicationIsQuitting);
  EXPECT_EQ(Factory::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(
      "[Singleton] Instance 'Factory' already destroyed on application quit. Won't create again - returning null."));
}

TEST_F(MatchStart, UnassignedTemplatesAreSkippedSilently) {
  Build();
  EXPECT_FALSE(log.Contains("Instantiate dartManager"));
  // Must come before the Instance() call below: with no template and no manager in the scene, that
  // call creates WaveManager on demand and logs a [Singleton] line itself.
  EXPECT_FALSE(log.ContainsPrefix("[Singleton]"));
  WaveManager* wave = WaveManager::Instance();
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(log.Contains("[Singleton] An instance of WaveManager is needed in the scene, so '(singleton) "
                           "WaveManager' was created and kept across scene loads."));
}

TEST_F(MatchStart, ChoosesTheInterfaceLanguageFromTheDevice) {
  struct Case {
    engine::SystemLanguage device;
    const char* chosen;
  };
  using L = engine::SystemLanguage;
  // All three Chinese settings lead to one language, and Japanese and German, which have no
  // language of their own here, fall back to English.
  for (const Case c : {Case{L::English, "English"}, Case{L::Chinese, "Chinese"}, Case{L::ChineseSimplified, "Chinese"},
                       Case{L::ChineseTraditional, "Chinese"}, Case{L::Russian, "Russian"},
                       Case{L::Japanese, "English"}, Case{L::German, "English"}}) {
    SCOPED_TRACE(c.chosen);
    Fresh();
    // The English device starts from Russian, so ending at English takes a real change. The others
    // start from English, so Chinese and Russian must be switched to as well.
    l10n::Localization::Of(world).SetCurrentLanguage(c.device == L::English ? "Russian" : "English");
    world.SetLanguage(c.device);
    Build();
    EXPECT_EQ(l10n::Localization::Of(world).currentLanguage(), c.chosen);
  }
}

TEST_F(MatchStart, SubscribesItsTenHandlersWhileEnabled) {
  Build();
  EXPECT_EQ(Subscribers(), std::vector<std::size_t>(10, 1));
  // GameMain is not a listener of these two events, and with no dart pool template assigned
  // nothing else in this world subscribes to them either.
  EXPECT_EQ(GameEventManager::onRequireSpawnDart.Count(), 0u);
  EXPECT_EQ(GameEventManager::onPlayerIndexChange.Count(), 0u);
  StartSingle();
  // Disabling must remove the handlers, not just ignore the calls: the landing and the pause
  // raised below leave the fire count at 0 and the play status at Start.
  game->SetEnabled(false);
  EXPECT_EQ(Subscribers(), std::vector<std::size_t>(10, 0));
  Land(20);
  GameEventManager::pauseGame();
  EXPECT_EQ(game->GetFireCount(), 0);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
  game->SetEnabled(true);
  // One each, not two: enabling again restores the handlers without doubling them. The log count
  // of 2 is the first enable during Build plus this one.
  EXPECT_EQ(Subscribers(), std::vector<std::size_t>(10, 1));
  EXPECT_EQ(log.Count("Game Main on enable"), 2);
}

TEST_F(MatchStart, StartUpShowsTheMainMenuAtTheStartCamera) {
  Build();
  Frames(1);
  EXPECT_EQ(GameMain::CurrentCam, cams[0]);
  // Camera and audio listener are switched as a pair, so exactly one of the five listeners is on
  // at a time.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cams[i]->enabled(), i == 0) << i;
    EXPECT_EQ(cams[i]->object().Get<engine::AudioListener>()->enabled(), i == 0) << i;
  }
  EXPECT_TRUE(input->bARSessionEnable);
  EXPECT_EQ(ui().GetCurrentMenuIdentifier(), MenuIdentifier::Main);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
  EXPECT_EQ(ClipName(sound().musicSource.get()), "Bgm");
  EXPECT_TRUE(sound().musicSource->loop);
  EXPECT_EQ(game->GetCameras().size(), 5u);
}

TEST_F(MatchStart, TheGameCameraWaitsForTheFlyIn) {
  Build();
  Frames(1);
  GameEventManager::closeTutorial(MenuIdentifier::TutorialModeTwo);
  EXPECT_EQ(game->GetPlayMode(), 1);
  EXPECT_EQ(game->GetPlayerScore_1(), 301);
  EXPECT_EQ(game->GetPlayerScore_2(), 301);
  EXPECT_FALSE(input->bARSessionEnable);  // paused for the fly-in
  // Closing the tutorial sets the mode and both scores at once, but the view stays on the start
  // camera until startCamEnd is raised, here by hand in place of the animation's end.
  EXPECT_EQ(GameMain::CurrentCam, cams[0]);
  GameEventManager::startCamEnd();
  EXPECT_EQ(GameMain::CurrentCam, cams[2]);
  EXPECT_TRUE(cams[2]->enabled());
  EXPECT_FALSE(cams[0]->enabled());
  EXPECT_TRUE(input->bARSessionEnable);
  EXPECT_EQ(ui().GetCurrentMenuIdentifier(), MenuIdentifier::Ready);
  EXPECT_EQ(ui().GetLastMenuIdentifier(), MenuIdentifier::Playing);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Ready);
  EXPECT_EQ(ClipName(sound().musicSource.get()), "Breathe");
}

TEST_F(MatchStart, TheDartCameraReplaysAfterOneSecondOrTwoAfterABust) {
  for (const bool bust : {false, true}) {
    SCOPED_TRACE(bust ? "bust" : "no bust");
    Fresh();
    Build();
    StartTwo();
    Land(20);
    // After the first 20 the player has 301 - 20 = 281 left, so 300 is a bust and ends the turn at
    // the second dart. Without a bust the turn needs its third dart.
    Land(bust ? 300 : 20);
    if (!bust) Land(20);
    // Four default frames make up the one-second wait and eight the two-second one. Stopping one
    // frame short, at 3 or 7, shows that the camera does not change early.
    Frames(bust ? 7 : 3);
    EXPECT_EQ(GameMain::CurrentCam, cams[2]);
    Frames(1);
    EXPECT_EQ(GameMain::CurrentCam, cams[3]);
    EXPECT_FALSE(input->bARSessionEnable);
    // The collected score is the plain sum of the darts thrown, the bust dart included: 20 + 300 =
    // 320, or 3 * 20 = 60.
    EXPECT_TRUE(log.Contains("Collect Score:!!!!!!!!!" + std::to_string(bust ? 320 : 60)));
    EXPECT_EQ(ui().GetCurrentMenuIdentifier(), MenuIdentifier::ScoreCollect);
    // The replay follows the last dart.
    const auto& rig = *cams[3]->object().Get<DartCameraControl>();
    EXPECT_EQ(rig.GetMoveStart(), game->GetLastShootDart()->transform().position() + rig.MoveDatas[0].StartOffset);
  }
}

TEST_F(MatchStart, DamageIsLoggedAndDestroysOnlyEnemies) {
  Build();
  engine::SceneObject& causer = world.CreateObject("Dart");
  engine::SceneObject& wall = world.CreateObject("Wall");
  engine::SceneObject& enemy = world.CreateObject("Ghost");
  enemy.SetTag("Enemy");
  // Both objects are hit by the same causer and both hits are logged. The tag alone decides which
  // one is destroyed.
  GameEventManager::damageEvent(&causer, &wall);
  GameEventManager::damageEvent(&causer, &enemy);
  EXPECT_TRUE(log.Contains("onDamageEventDartto:Wall"));
  EXPECT_TRUE(log.Contains("onDamageEventDartto:Ghost"));
  EXPECT_FALSE(wall.isDestroyed());
  EXPECT_TRUE(enemy.isDestroyed());
}

}  // namespace
