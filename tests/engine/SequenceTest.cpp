/*
 * Drives coroutine sequences owned by a small behaviour and compares the order and game time of
 * their steps with what is expected. StartSequence runs a body up to its first wait, and each
 * frame then moves the clock a quarter of a second and resumes what is due. The Timer behaviour
 * writes every step into its journal as label@hundredths, and most tests read the result there.
 * The last two tests cover the frame time itself and hooks added while hooks are running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

using engine::NextFrame;
using engine::Sequence;
using engine::WaitSeconds;
using engine::WaitUntilEnds;

// Notes the game time at each step of its sequences.
class Timer : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Timer)
 public:
  std::vector<std::string> journal;

  void Note(const std::string& what) {
    // Time is written in hundredths of a second. Adding 0.5 before the cut rounds to the nearest,
    // so a sum just below 1.0 still reads 100 and not 99.
    journal.push_back(what + "@" + std::to_string(static_cast<int>(world().time().time * 100.0 + 0.5)));
  }
  // The label is taken by value, so the coroutine keeps its own copy. A reference to the caller's
  // temporary string would be dead by the time the wait ends.
  Sequence Waits(float seconds, std::string label) {
    Note(label + ".start");
    co_await WaitSeconds{seconds};
    Note(label + ".end");
  }
  Sequence Twice() {
    Note("twice.1");
    co_await NextFrame{};
    Note("twice.2");
    co_await WaitSeconds{0.5f};
    Note("twice.3");
  }
  Sequence After(engine::SequenceId other) {
    co_await WaitUntilEnds{other};
    Note("after");
  }
  // Starts a sequence from inside its per-frame step on request.
  bool startInFrame = false;

 protected:
  void OnFrame() override {
    if (!startInFrame) return;
    // Cleared before the start, so one request gives one sequence and not a new one every frame.
    startInFrame = false;
    StartSequence("zero", Waits(0.0f, "zero"));
  }
};

class SequenceTest : public test::WorldFixture {
 protected:
  // The world belongs to the base class and is built first, so it can be used in this initializer.
  Timer& timer = world.CreateObject("t").Add<Timer>();
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndWaitsAreExact) {
  timer.StartSequence("one", timer.Waits(1.0f, "one"));
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"one.start@0"}));
  Frames(3);  // 0.75 s
  EXPECT_EQ(timer.journal.size(), 1u);
  Frames(1);  // 1.00 s
  EXPECT_EQ(timer.journal.back(), "one.end@100");
  EXPECT_FALSE(timer.IsSequenceRunning("one"));
}

TEST_F(SequenceTest, AZeroWaitResumesOnALaterFrameNeverTheSameStep) {
  Frames(1);
  timer.startInFrame = true;
  Frames(1);  // started inside this frame's step: must not end in it
  // The clock reads 0.50 inside the second frame's step, so time moves on before OnFrame runs.
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"zero.start@50"}));
  Frames(1);
  EXPECT_EQ(timer.journal.back(), "zero.end@75");
}

TEST_F(SequenceTest, FramesWaitsAndSeveralAtOnce) {
  timer.StartSequence("twice", timer.Twice());
  timer.StartSequence("a", timer.Waits(0.25f, "a"));
  timer.StartSequence("b", timer.Waits(0.5f, "b"));
  Frames(4);
  // "twice" resumes at 0.25 and only then begins its half second, so it ends at 0.75. Steps that
  // fall due in the same frame run in the order in which their sequences were started.
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"twice.1@0", "a.start@0", "b.start@0", "twice.2@25", "a.end@25",
                                                      "b.end@50", "twice.3@75"}));
}

TEST_F(SequenceTest, StopByNameStopsEveryRunningOneOfThatName) {
  timer.StartSequence("x", timer.Waits(1.0f, "x1"));
  timer.StartSequence("x", timer.Waits(1.0f, "x2"));
  timer.StartSequence("y", timer.Waits(1.0f, "y"));
  // Starting a second sequence under a name in use adds to the first and does not replace it.
  EXPECT_EQ(timer.RunningSequenceCount("x"), 2);
  timer.StopSequence("x");
  EXPECT_FALSE(timer.IsSequenceRunning("x"));
  Frames(4);
  EXPECT_EQ(timer.journal.back(), "y.end@100");
  // The four notes are three starts and the end of y; neither x wrote an end.
  EXPECT_EQ(timer.journal.size(), 4u);
}

TEST_F(SequenceTest, DisablingOrDestroyingTheOwnerStopsItsSequences) {
  timer.StartSequence("x", timer.Waits(0.25f, "x"));
  timer.SetEnabled(false);
  Frames(2);
  // The wait was over after the first of the two frames, so an end note would be here if the
  // sequence had lived on.
  EXPECT_EQ(timer.journal.size(), 1u);
  // A disabled owner would spoil the second half, which needs a running sequence for Destroy to
  // stop.
  timer.SetEnabled(true);
  timer.StartSequence("y", timer.Waits(0.25f, "y"));
  world.Destroy(timer.object());
  Frames(2);
  EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, WaitUntilAnotherSequenceEnds) {
  const engine::SequenceId first = timer.StartSequence("first", timer.Waits(0.5f, "first"));
  timer.StartSequence("after", timer.After(first));
  Frames(3);
  // The waiting sequence goes on in the same frame in which the first one ends, not a frame later.
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"first.start@0", "first.end@50", "after@50"}));
}

TEST_F(SequenceTest, AnInactiveOwnerCannotStartOne) {
  timer.object().SetActive(false);
  // 0 is the id for "not started". The empty journal shows that calling Waits runs none of its
  // body; only StartSequence would.
  EXPECT_EQ(timer.StartSequence("x", timer.Waits(1.0f, "x")), 0u);
  EXPECT_TRUE(timer.journal.empty());
}

TEST_F(SequenceTest, FrameDeltaIsAlwaysPositive) {
  world.Step(0.0f);
  EXPECT_GT(world.time().deltaTime, 0.0f);
  world.Step(-1.0f);
  EXPECT_GT(world.time().deltaTime, 0.0f);
  // NaN is false in every ordered comparison, so a test such as dt <= 0 alone would let it
  // through.
  world.Step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_GT(world.time().deltaTime, 0.0f);
}

}  // namespace

namespace {

TEST_F(SequenceTest, AFrameHookAddedByAHookRunsFromTheNextFrame) {
  int inner = 0;
  bool added = false;
  world.AddFrameHook([&](engine::World& w) {
    // The outer hook runs every frame; without this guard it would add 64 more each time.
    if (added) return;
    added = true;
    for (int i = 0; i < 64; ++i) w.AddFrameHook([&](engine::World&) { ++inner; });  // would reallocate mid-call
  });
  Frames(1);
  EXPECT_EQ(inner, 0);
  Frames(1);
  // Each of the 64 new hooks has run exactly once.
  EXPECT_EQ(inner, 64);
}

}  // namespace
