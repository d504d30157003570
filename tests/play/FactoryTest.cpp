/*
 * Checks the object pool that hands out copies of a template. Produce takes the oldest entry of
 * the free list, or copies the template when none is left, and moves it to the used list; Recycle
 * and ClearFactory switch objects off and move them back. An object in neither list has no place
 * in the pool, and a destroyed one must not come out again. Class state is reset around each test
 * because it outlives the world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Template.h"
#include "play/Factory.h"
#include "support/WorldFixture.h"

namespace {

class Pool : public test::WorldFixture {
 protected:
  void SetUp() override {
    Factory::ResetClassState();
    factory = &world.CreateObject("pool").Add<Factory>();
    // The build function adds nothing, so copies are bare objects and the tests see only the
    // pool's own handling.
    factory->template_ = std::make_shared<engine::Template>(
        engine::Template::FromFunction("Thing", [](engine::SceneObject&) {}));
  }
  void TearDown() override { Factory::ResetClassState(); }
  Factory* factory = nullptr;
};

TEST_F(Pool, ReusesGivenBackObjectsInTheOrderGivenBackThenCopiesTheTemplate) {
  engine::SceneObject* a = factory->Produce();
  engine::SceneObject* b = factory->Produce();
  engine::SceneObject* c = factory->Produce();
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), nullptr);  // copies are top-level objects
  // b goes back before a, so b comes out first. The third Produce after that finds the free list
  // empty and makes d, which leaves a, b, c and d in use.
  factory->Recycle(b);
  factory->Recycle(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(factory->Produce(), b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(factory->Produce(), a);
  engine::SceneObject* d = factory->Produce();
  EXPECT_TRUE(d != a && d != b && d != c);
  EXPECT_EQ(factory->usedObjects().size(), 4u);
  EXPECT_TRUE(factory->freeObjects().empty());
}

TEST_F(Pool, RecycleOfAStrangerOrTwiceOnlyDeactivates) {
  engine::SceneObject& stranger = world.CreateObject("stranger");
  factory->Recycle(&stranger);
  EXPECT_FALSE(stranger.activeSelf());
  EXPECT_TRUE(factory->freeObjects().empty());

  engine::SceneObject* a = factory->Produce();
  factory->Recycle(a);
  // Switched on by hand so the second Recycle has something to undo; the object is no longer in
  // the used list, so it is not added to the free list again.
  a->SetActive(true);
  factory->Recycle(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(factory->freeObjects().size(), 1u);  // never twice in the free list
}

TEST_F(Pool, ClearFactoryTakesEverythingBackInHandOutOrder) {
  factory->ClearFactory();  // nothing out: nothing changes
  EXPECT_TRUE(factory->freeObjects().empty());

  engine::SceneObject* a = factory->Produce();
  engine::SceneObject* b = factory->Produce();
  engine::SceneObject* c = factory->Produce();
  factory->ClearFactory();
  EXPECT_TRUE(factory->usedObjects().empty());
  ASSERT_EQ(factory->freeObjects().size(), 3u);
  EXPECT_EQ(factory->freeObjects()[0], a);
  EXPECT_EQ(factory->freeObjects()[1], b);
  EXPECT_EQ(factory->freeObjects()[2], c);
  for (auto* o : {a, b, c}) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(factory->Produce(), a);
}

// Clearing empties the parent of a handed-out object completely, so a sibling the pool never made
// is detached too. It stood at the holder's origin and keeps that world position, 1, 2, 3.
TEST_F(Pool, ClearFactoryDetachesTheChildrenOfAHandedOutObjectsParent) {
  engine::SceneObject* a = factory->Produce();
  engine::SceneObject& holder = world.CreateObject("holder");
  engine::SceneObject& sibling = world.CreateObject("sibling", &holder);
  holder.transform().localPosition = {1, 2, 3};
  a->SetParent(&holder, true);
  factory->ClearFactory();
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(sibling.parent(), nullptr);
  EXPECT_EQ(sibling.transform().position(), engine::vec3(1, 2, 3));  // keeps its place
}

TEST_F(Pool, ObjectsDestroyedBehindThePoolAreNotHandedOut) {
  engine::SceneObject* a = factory->Produce();
  factory->Recycle(a);
  // The pool is not told, so a dead entry may still be in its free list when Produce runs.
  world.Destroy(*a);
  engine::SceneObject* b = factory->Produce();
  ASSERT_NE(b, nullptr);
  // Tested for life and not for differing from a, since a new object may occupy the old address.
  EXPECT_TRUE(b->IsAlive());
}

TEST_F(Pool, WithoutATemplateProduceGivesNoneAndSaysWhatToSet) {
  engine::LogCapture log;
  factory->template_ = nullptr;
  // The failure is a null result and a log line naming the pool's object; nothing enters the used
  // list.
  EXPECT_EQ(factory->Produce(), nullptr);
  EXPECT_TRUE(log.ContainsPrefix("Factory 'pool' has no template"));
  EXPECT_TRUE(factory->usedObjects().empty());
}

}  // namespace
