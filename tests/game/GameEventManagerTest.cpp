/*
 * Checks the event hub by subscribing listeners that write to a journal, raising events through
 * the static functions and comparing the journal with the expected lines. A handler is a method
 * paired with a target, and unsubscribing finds its entry by comparing both. The events are
 * static, so their subscriptions outlive a test unless the fixture clears them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameEventManager.h"

namespace {

// Has to stay an aggregate, as the fixture fills the first two members in order. late stays null
// until a test sets it.
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void onPauseGame() { journal->push_back(name + ":pause"); }
  void onCloseTutorial(MenuIdentifier id) { journal->push_back(name + ":close" + std::to_string(static_cast<int>(id))); }
  // Unsubscribes itself and subscribes `late` while the event is raised.
  Listener* late = nullptr;
  void onPauseGameMeddling() {
    journal->push_back(name + ":meddle");
    // A freshly made handler equals the subscribed one, so no handle has to be kept.
    GameEventManager::onPauseGame.Unsubscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGameMeddling>(this));
    GameEventManager::onPauseGame.Subscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(late));
  }
};

class Hub : public ::testing::Test {
 protected:
  void TearDown() override { GameEventManager::ClearAll(); }
  std::vector<std::string> journal;
  // Both hold the address of the one journal, so its order is the order of the calls.
  Listener a{&journal, "a"}, b{&journal, "b"};
};

TEST_F(Hub, RaisingWithNoListenersDoesNothing) {
  GameEventManager::pauseGame();
  GameEventManager::showCamEnd();
  GameEventManager::damageEvent(nullptr, nullptr);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Hub, HandlersRunInSubscriptionOrderWithTheSameArguments) {
  GameEventManager::onCloseTutorial.Subscribe(GameEventManager::OnCloseTutorial::Of<&Listener::onCloseTutorial>(&b));
  GameEventManager::onCloseTutorial.Subscribe(GameEventManager::OnCloseTutorial::Of<&Listener::onCloseTutorial>(&a));
  GameEventManager::closeTutorial(MenuIdentifier::TutorialModeTwo);
  // b was subscribed first, so it runs first; 7 is the number of TutorialModeTwo.
  EXPECT_EQ(journal, (std::vector<std::string>{"b:close7", "a:close7"}));
}

TEST_F(Hub, TwiceSubscribedRunsTwiceAndOneUnsubscribeLeavesOne) {
  const auto h = GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(&a);
  GameEventManager::onPauseGame.Subscribe(h);
  GameEventManager::onPauseGame.Subscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(&b));
  GameEventManager::onPauseGame.Subscribe(h);
  GameEventManager::pauseGame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:pause", "b:pause", "a:pause"}));
  journal.clear();
  GameEventManager::onPauseGame.Unsubscribe(h);  // the last occurrence goes
  GameEventManager::pauseGame();
  // Had the first occurrence gone instead, b would come before a.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:pause", "b:pause"}));
}

TEST_F(Hub, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
  GameEventManager::onPauseGame.Unsubscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(&a));
  EXPECT_EQ(GameEventManager::onPauseGame.Count(), 0u);
  GameEventManager::onPauseGame.Subscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(&a));
  // Same method, other target; same target, other method: neither is equal.
  GameEventManager::onPauseGame.Unsubscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGame>(&b));
  GameEventManager::onPauseGame.Unsubscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGameMeddling>(&a));
  EXPECT_EQ(GameEventManager::onPauseGame.Count(), 1u);
}

TEST_F(Hub, ChangesDuringARaiseOnlyAffectLaterRaises) {
  a.late = &b;
  GameEventManager::onPauseGame.Subscribe(GameEventManager::OnPauseGame::Of<&Listener::onPauseGameMeddling>(&a));
  GameEventManager::pauseGame();
  // b was subscribed by the time the raise ended, yet it stays silent until the next one.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:meddle"}));
  GameEventManager::pauseGame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:meddle", "b:pause"}));
}

}  // namespace
