/*
 * Checks the order of the steps a world gives its behaviours from creation to destruction, and how
 * lookups, templates and transforms act on the object tree. Recorder behaviours append each step
 * to one vector held by the fixture, and the tests compare that whole vector, so an extra or
 * repeated step fails just as a missing one does. A recorder needs its journal pointer before its
 * creation step, which is why it is added between BeginBuild and EndBuild. Frames then drives the
 * steps, and expected entries depend on how many frames ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "support/WorldFixture.h"

namespace {

using engine::SceneObject;

// Writes every step it gets into a shared journal.
class Recorder : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string tagName = "r";

 protected:
  void Note(const char* step) {
    // Without a journal nothing is written, so recorders added plainly, as in the lookup and
    // template tests, stay silent.
    if (journal) journal->push_back(tagName + ":" + step);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstActive() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// The journal outlives the world, whose teardown still writes to it.
struct Journal {
  std::vector<std::string> journal;
};

// Base order matters: bases are built left to right and destroyed in reverse, so the vector in
// Journal is still there while WorldFixture is torn down.
class LifecycleTest : public Journal, public test::WorldFixture {
 protected:
  Recorder& Add(SceneObject& o, const std::string& name) {
    // Set the journal before the creation step runs: build the object first.
    world.BeginBuild();
    // Outside the build bracket the creation step could run inside Add, while journal is still
    // null, and the "create" entry would be lost.
    auto& r = o.Add<Recorder>();
    r.journal = &journal;
    r.tagName = name;
    world.EndBuild();
    return r;
  }
};

TEST_F(LifecycleTest, StepsRunInTheirOrderAndOnlyOnce) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = Add(o, "a");
  Frames(2);
  // Disabling and enabling between two frames is journalled both times although no frame falls
  // between, and "first" does not come again.
  r.SetEnabled(false);
  r.SetEnabled(true);
  Frames(1);
  world.Destroy(o);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:frame", "a:frame", "a:disable",
                                               "a:enable", "a:frame", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildrenAndStopsTheirFrames) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  Add(child, "c");
  Frames(1);
  // Drops the entries of the start, so the comparison below holds only what SetActive and the
  // later frames cause.
  journal.clear();
  parent.SetActive(false);
  // The child's own flag stays set; only its state in the hierarchy follows the parent. That lets
  // it come back when the parent does.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  Frames(2);
  parent.SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable", "c:frame"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedButNotStartedUntilActive) {
  SceneObject& o = world.CreateObject("o");
  // Deactivated before the recorder is added, so the frame below can give it a creation step but
  // no enable, first or frame step.
  o.SetActive(false);
  Add(o, "a");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create"}));
  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:frame"}));
}

// Destroys another object and creates a new one from its per-frame step.
class Meddler : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Meddler)
 public:
  SceneObject* victim = nullptr;
  std::vector<std::string>* journal = nullptr;

 protected:
  void OnFrame() override {
    if (victim) {
      world().Destroy(*victim);
      // Clearing the pointer makes this happen once; the next frame would otherwise use an object
      // already destroyed.
      victim = nullptr;
      SceneObject& fresh = world().CreateObject("fresh");
      world().BeginBuild();
      auto& r = fresh.Add<Recorder>();
      r.journal = journal;
      r.tagName = "new";
      world().EndBuild();
    }
  }
};

TEST_F(LifecycleTest, DestroyingAndCreatingDuringAFrameIsSafe) {
  SceneObject& m = world.CreateObject("m");
  SceneObject& v = world.CreateObject("victim");
  Add(v, "v");
  auto& meddler = m.Add<Meddler>();
  meddler.journal = &journal;
  meddler.victim = &v;
  engine::Ref<SceneObject> ref = &v;
  // The recorder made during this frame shows a single "new:frame" after two frames, so it is not
  // stepped in both.
  Frames(1);  // the victim, made first, steps before the meddler destroys it
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Find("victim"), nullptr);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"v:create", "v:enable", "v:first", "v:frame", "v:disable", "v:destroy",
                                               "new:create", "new:enable", "new:first", "new:frame"}));
}

TEST_F(LifecycleTest, ReferencesToDestroyedBehavioursReadAsNone) {
  SceneObject& o = world.CreateObject("o");
  engine::Ref<Recorder> ref = &o.Add<Recorder>();
  engine::Ref<SceneObject> objectRef = &o;
  EXPECT_TRUE(ref);
  // Destroying the object empties the references to it and to its behaviour at once, before a
  // frame has run.
  world.Destroy(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  Frames(1);  // memory freed; the references still answer safely
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindByNamePathAndTypeAndCount) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B", &a);
  SceneObject& c = world.CreateObject("C", &b);
  SceneObject& c2 = world.CreateObject("C");
  c.Add<Recorder>();
  c2.Add<Meddler>();
  c2.Add<Recorder>();
  EXPECT_EQ(world.Find("C"), &c);  // first in hierarchy order
  EXPECT_EQ(world.Find("A/B/C"), &c);
  EXPECT_EQ(world.Find("/A/B"), &b);
  // Each part of a path must be a direct child of the part before it. C sits under B, so "A/C"
  // finds nothing, and FindChild("C") on A fails alike, while FindDescendant searches deeper.
  EXPECT_EQ(world.Find("A/C"), nullptr);
  EXPECT_EQ(a.FindChild("B/C"), &c);
  EXPECT_EQ(a.FindChild("C"), nullptr);
  EXPECT_EQ(a.FindDescendant("C"), &c);
  EXPECT_EQ(world.FindFirst<Recorder>(), c.Get<Recorder>());
  EXPECT_EQ(world.Count<Recorder>(), 2);
  // Switching B off takes C below it out of the count, leaving the recorder on the second C: 2
  // becomes 1. Passing true counts inactive ones as well.
  b.SetActive(false);
  EXPECT_EQ(world.Count<Recorder>(), 1);
  EXPECT_EQ(world.Count<Recorder>(true), 2);
  EXPECT_EQ(world.Find("C"), &c);  // names find inactive objects too
  EXPECT_EQ(c.Path(), "A/B/C");
}

// Looks for its child's behaviour in its creation step.
class NeedsChild : public engine::Behaviour {
  ENGINE_BEHAVIOUR(NeedsChild)
 public:
  bool sawChild = false;

 protected:
  void OnCreate() override {
    SceneObject* child = object().FindChild("Child");
    // Tests both that the child exists and that its Recorder is already attached.
    sawChild = child && child->Get<Recorder>();
  }
};

TEST_F(LifecycleTest, TemplateCopiesRunCreationOnceTheTreeIsComplete) {
  const auto recipe = engine::Template::FromFunction("Thing", [](SceneObject& root) {
    root.Add<NeedsChild>();  // added before the child exists
    root.world().CreateObject("Child", &root).Add<Recorder>();
  });
  SceneObject* first = world.Instantiate(recipe);
  SceneObject* second = world.Instantiate(recipe);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "Thing");
  // NeedsChild is added first, so this is true only if its creation step waited until the recipe
  // had finished.
  EXPECT_TRUE(first->Get<NeedsChild>()->sawChild);
  EXPECT_TRUE(second->Get<NeedsChild>()->sawChild);
  EXPECT_EQ(world.Count<NeedsChild>(), 2);
}

TEST_F(LifecycleTest, AFailingRecipeLeavesNothingBehind) {
  engine::LogCapture log;
  const engine::Template broken("Broken", [](SceneObject& root, std::string& error) {
    // Added before the failure so that there is something to undo; the count below includes
    // inactive objects and must still be 0.
    root.Add<Recorder>();
    error = "no mesh";
    return false;
  });
  EXPECT_EQ(world.Instantiate(broken), nullptr);
  EXPECT_EQ(world.Count<Recorder>(true), 0);
  EXPECT_TRUE(log.Contains("Instantiate \"Broken\" failed: no mesh"));
}

TEST_F(LifecycleTest, KeepAcrossLoadsMarksTheTopLevelObject) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B", &a);
  // Called on the child B, yet the mark is read from A, the top of its tree.
  world.KeepAcrossLoads(b);
  EXPECT_TRUE(a.keptAcrossLoads());
}

TEST_F(LifecycleTest, TransformWorldQueriesFollowTheParent) {
  SceneObject& p = world.CreateObject("p");
  SceneObject& c = world.CreateObject("c", &p);
  p.transform().localPosition = {1, 2, 3};
  // A turn of 90 degrees about y takes +z to +x, so the child's offset (0, 0, 1) becomes (1, 0, 0)
  // and its world position (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
  p.transform().SetLocalEulerAngles({0, 90, 0});
  c.transform().localPosition = {0, 0, 1};  // one unit ahead of the parent
  const engine::vec3 w = c.transform().position();
  EXPECT_NEAR(w.x, 2.0f, 1e-5f);
  EXPECT_NEAR(w.y, 2.0f, 1e-5f);
  EXPECT_NEAR(w.z, 3.0f, 1e-5f);
  // Passing true keeps the world position: with no parent left, the local position becomes the
  // former world one.
  c.SetParent(nullptr, true);
  EXPECT_NEAR(c.transform().localPosition.x, 2.0f, 1e-5f);
  // The target differs from (2, 2, 3) only in z, so forward must be +z.
  c.transform().LookAt({2, 2, 10});
  EXPECT_NEAR(c.transform().forward().z, 1.0f, 1e-5f);
}

}  // namespace
