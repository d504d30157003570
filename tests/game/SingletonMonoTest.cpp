/*
 * Checks how a class-wide instance is found, made, replaced and lost, using a real world and a
 * captured log. The first read of Instance() searches the scene and creates an object if there is
 * none; later reads return the remembered one. The instance and the quitting flag are static, so
 * the fixture resets them on both sides of each test.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/SingletonMono.h"
#include "support/WorldFixture.h"

namespace {

// A type of its own, so the static state under test belongs to this file's tests.
class Manager : public SingletonMono<Manager> {
  ENGINE_BEHAVIOUR(Manager)
};

class Singleton : public test::WorldFixture {
 protected:
  void SetUp() override { Manager::ResetClassState(); }
  void TearDown() override { Manager::ResetClassState(); }
  engine::LogCapture log;
};

TEST_F(Singleton, FindsTheOneInTheSceneQuietlyAndKeepsItAcrossLoads) {
  Manager& m = world.CreateObject("managers").Add<Manager>();
  EXPECT_EQ(Manager::Instance(), &m);
  // The read sets this mark, not Add: with two managers in the scene the first stays unmarked.
  EXPECT_TRUE(m.object().keptAcrossLoads());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Singleton, MakesOneWhenTheSceneHasNone) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object().name(), "(singleton) Manager");
  EXPECT_TRUE(m->object().keptAcrossLoads());
  EXPECT_TRUE(log.Contains(
      "[Singleton] An instance of Manager is needed in the scene, so '(singleton) Manager' was created and kept "
      "across scene loads."));
  EXPECT_EQ(Manager::Instance(), m);  // later reads: no new object, no new line
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Singleton, TwoInTheSceneLogAnErrorAndReturnTheFirstUnkept) {
  Manager& first = world.CreateObject("one").Add<Manager>();
  world.CreateObject("two").Add<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_TRUE(log.Contains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
      "might fix it.Manager"));
  EXPECT_FALSE(first.object().keptAcrossLoads());
  log.Clear();
  // The first was remembered despite the error, so a second read does not search and complain
  // again.
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Singleton, ASecondWriteDestroysTheWrittenObjectAndQuitsTheType) {
  Manager& registered = world.CreateObject("registered").Add<Manager>();
  Manager::SetInstance(&registered);
  EXPECT_EQ(Manager::Instance(), &registered);
  Manager& extra = world.CreateObject("extra").Add<Manager>();
  // The reference turns false once its object is destroyed, whereas using extra after that would
  // be invalid.
  engine::Ref<engine::SceneObject> extraObject = &extra.object();
  Manager::SetInstance(&extra);
  EXPECT_FALSE(extraObject);
  EXPECT_TRUE(Manager::applicationIsQuitting);  // its destruction step ran
  // The registered manager still exists, but the quitting flag takes precedence over it.
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(
      "[Singleton] Instance 'Manager' already destroyed on application quit. Won't create again - returning null."));
}

TEST_F(Singleton, ADestroyedInstanceCountsAsNone) {
  Manager& m = world.CreateObject("m").Add<Manager>();
  EXPECT_EQ(Manager::Instance(), &m);
  Manager::applicationIsQuitting = false;
  world.Destroy(m.object());
  Manager::applicationIsQuitting = false;  // look past the quitting rule to the stale reference
  // The remembered reference is dead and the scene holds no other manager, so a new one is made.
  Manager* fresh = Manager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, &m);
}

}  // namespace
