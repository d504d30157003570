/*
 * Drives a Tracker with hand-set observations and checks the handles, states and skeletons it
 * gives out. People reach the tracker under a source key and leave it as TrackedBody handles,
 * which last while the person is listed frame after frame. The order in the fixture tests is Set
 * on the source, Step to update, then query. The session state decides whether an update takes in
 * new observations, and Stop clears the answers at once. The last test wires a ScreenWatcher to
 * the tracker's display size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "ar/ManualSource.h"
#include "ar/ScreenWatcher.h"
#include "ar/Tracker.h"

namespace {

using ar::BodyObservation;
using ar::BodyQuery;
using ar::EngineTrackingState;
using ar::TrackedBody;
using J = ar::SkeletonPointName;

// Both joints share one sample, so x alone tells which person and which Set a skeleton came from.
// coord2D keeps its default although it is marked valid.
BodyObservation Person(uint64_t key, float x, EngineTrackingState state = EngineTrackingState::Tracking) {
  BodyObservation o;
  o.person = key;
  o.state = state;
  ar::JointSample s;
  s.valid2D = s.valid3D = true;
  s.coord3D = {x, 0.0f, -2.0f};
  o.skeleton.set(J::Body_Center, s);
  o.skeleton.set(J::Right_Wrist, s);
  return o;
}

// A running tracker over a ManualSource. The tracker owns the source, and the raw pointer lets
// tests change who is in view between steps. What was last Set stays in force for later steps.
struct TrackerFrames : testing::Test {
  TrackerFrames() {
    auto owned = std::make_unique<ar::ManualSource>();
    source = owned.get();
    tracker.SetSource(std::move(owned));
    tracker.Start();
  }
  // t grows before the update, so the first frame is at 1/60 s and no two updates share a time.
  void Step() { tracker.Update(t += 1.0 / 60.0); }
  std::vector<TrackedBody> Bodies(BodyQuery q = BodyQuery::All) {
    std::vector<TrackedBody> out = {TrackedBody{999}};  // the query empties the list first
    tracker.GetBodies(out, q);
    return out;
  }
  ar::Tracker tracker;
  ar::ManualSource* source = nullptr;
  double t = 0.0;
};

TEST(Tracker, NobodyInViewGivesEmptyAnswers) {
  ar::Tracker tracker;  // no source: nobody
  tracker.Start();
  tracker.Update(0.0);
  std::vector<TrackedBody> out = {TrackedBody{1}};
  tracker.GetBodies(out);
  EXPECT_TRUE(out.empty());
  tracker.GetBodies(out, BodyQuery::NewThisFrame);
  EXPECT_TRUE(out.empty());
  ar::SkeletonMap map;
  // Seeded, so an empty map afterwards shows that asking for an unknown handle clears the map
  // rather than leaving it alone.
  map.set(J::Neck, {});
  tracker.GetSkeleton(TrackedBody{1}, map);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(tracker.GetTrackingState(TrackedBody{1}), EngineTrackingState::Stopped);
  EXPECT_EQ(tracker.GetBodyAction(TrackedBody{1}), ar::kBodyActionNone);

  // An explicit NoneSource must answer just as having no source does.
  ar::Tracker none(std::make_unique<ar::NoneSource>());
  none.Start();
  none.Update(0.0);
  none.GetBodies(out);
  EXPECT_TRUE(out.empty());
}

TEST_F(TrackerFrames, HandlesStayWhileAPersonIsListedAndNewOnesAreReportedOnce) {
  source->Set({Person(10, 0.0f)});
  Step();
  const auto first = Bodies();
  ASSERT_EQ(first.size(), 1u);
  // In a person's first frame both queries list them.
  EXPECT_EQ(Bodies(BodyQuery::NewThisFrame), first);

  source->Set({Person(20, 0.5f), Person(10, 0.1f)});  // a second person, listed first
  Step();
  const auto both = Bodies();
  ASSERT_EQ(both.size(), 2u);
  // Handles follow the person key, not the place in the list: person 10 has moved from index 0 to
  // 1 and keeps the handle.
  EXPECT_EQ(both[1], first[0]);
  EXPECT_NE(both[0], first[0]);
  EXPECT_EQ(Bodies(BodyQuery::NewThisFrame), std::vector<TrackedBody>{both[0]});
  ar::SkeletonMap map;
  tracker.GetSkeleton(first[0], map);
  EXPECT_FLOAT_EQ(map.find(J::Body_Center)->coord3D.x, 0.1f);

  // The same two people are sampled again, so nobody counts as new.
  Step();
  EXPECT_TRUE(Bodies(BodyQuery::NewThisFrame).empty());

  source->Set({Person(20, 0.5f)});  // person 10 leaves for a frame...
  Step();
  source->Set({Person(20, 0.5f), Person(10, 0.1f)});  // ...and is a new body on return
  Step();
  const auto again = Bodies();
  // Person 20 never left and keeps the handle. One missed frame was enough to end person 10's, and
  // the old handle reads Stopped even though key 10 is back.
  EXPECT_EQ(again[0], both[0]);
  EXPECT_NE(again[1], first[0]);
  EXPECT_EQ(tracker.GetTrackingState(first[0]), EngineTrackingState::Stopped);
}

TEST_F(TrackerFrames, ReportsEachBodysStateActionAndSkeletonAsTheSourceSawIt) {
  // Here Paused is the state of one body as the source gives it, while the session itself keeps
  // running.
  BodyObservation lost = Person(2, 1.0f, EngineTrackingState::Paused);
  BodyObservation pausing = Person(3, -1.0f);
  pausing.action = ar::kBodyActionPause;
  pausing.skeleton.erase(J::Right_Wrist);
  source->Set({Person(1, 0.0f), lost, pausing});
  Step();
  const auto bodies = Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(tracker.GetTrackingState(bodies[0]), EngineTrackingState::Tracking);
  EXPECT_EQ(tracker.GetTrackingState(bodies[1]), EngineTrackingState::Paused);
  EXPECT_EQ(tracker.GetBodyAction(bodies[2]), ar::kBodyActionPause);
  EXPECT_EQ(tracker.GetBodyAction(bodies[0]), ar::kBodyActionNone);
  ar::SkeletonMap map;
  tracker.GetSkeleton(bodies[0], map);
  tracker.GetSkeleton(bodies[2], map);  // emptied first: the wrist of body 0 is gone
  EXPECT_EQ(map.size(), 1u);
  EXPECT_FALSE(map.contains(J::Right_Wrist));
}

TEST_F(TrackerFrames, JointsWithNanOrInfiniteCoordinatesAreNotValid) {
  // The source marks these samples valid and the tracker must overrule it, judging 2D and 3D
  // apart. Neck is bad in both; Head_Top gets a finite 2D place and is bad only in 3D; Body_Center
  // shows that other joints are left alone.
  BodyObservation o = Person(1, 0.0f);
  ar::JointSample bad;
  bad.valid2D = bad.valid3D = true;
  bad.coord3D = {std::numeric_limits<float>::quiet_NaN(), 0.0f, -2.0f};
  bad.coord2D = {0.1f, std::numeric_limits<float>::infinity(), 0.0f};
  o.skeleton.set(J::Neck, bad);
  bad.coord2D = {0.1f, 0.2f, 0.0f};
  bad.coord3D = {0.0f, -std::numeric_limits<float>::infinity(), -2.0f};
  o.skeleton.set(J::Head_Top, bad);
  source->Set({o});
  Step();
  ar::SkeletonMap map;
  tracker.GetSkeleton(Bodies()[0], map);
  EXPECT_FALSE(map.find(J::Neck)->valid3D);
  EXPECT_FALSE(map.find(J::Neck)->valid2D);
  EXPECT_FALSE(map.find(J::Head_Top)->valid3D);
  EXPECT_TRUE(map.find(J::Head_Top)->valid2D);
  EXPECT_TRUE(map.find(J::Body_Center)->valid3D);
}

TEST_F(TrackerFrames, PausedSessionKeepsTheLastFrameAndStopForgetsIt) {
  source->Set({Person(1, 0.0f)});
  Step();
  const TrackedBody body = Bodies()[0];
  tracker.Pause();
  EXPECT_EQ(tracker.State(), ar::SessionState::Paused);
  source->Set({Person(1, 0.3f), Person(2, 0.5f)});
  // A paused session takes nothing from the source: x stays 0.0 instead of 0.3, person 2 doesn't
  // appear, and the kept body reads Paused although the source says Tracking.
  Step();
  EXPECT_EQ(Bodies(), std::vector<TrackedBody>{body});
  EXPECT_TRUE(Bodies(BodyQuery::NewThisFrame).empty());
  EXPECT_EQ(tracker.GetTrackingState(body), EngineTrackingState::Paused);
  ar::SkeletonMap map;
  tracker.GetSkeleton(body, map);
  EXPECT_FLOAT_EQ(map.find(J::Body_Center)->coord3D.x, 0.0f);

  tracker.Resume();
  Step();
  // The handle survives the pause, as person 1 is still listed at the first update after it.
  EXPECT_EQ(tracker.GetTrackingState(body), EngineTrackingState::Tracking);
  EXPECT_EQ(Bodies().size(), 2u);

  tracker.Stop();
  // Stop empties the list with no update in between, and the Step below shows that a later update
  // lists nobody either.
  EXPECT_TRUE(Bodies().empty());
  EXPECT_EQ(tracker.GetTrackingState(body), EngineTrackingState::Stopped);
  Step();
  EXPECT_TRUE(Bodies().empty());
  tracker.Resume();  // creates the session again
  Step();
  EXPECT_EQ(Bodies().size(), 2u);
}

TEST(Tracker, SessionControlAndDisplayGeometry) {
  ar::Tracker tracker(std::make_unique<ar::NoneSource>());
  EXPECT_EQ(tracker.State(), ar::SessionState::NotCreated);
  // An update before CreateSession isn't counted as a frame. Resume is what sets a created session
  // running, so the update at 0.1 is the first one counted.
  tracker.Update(0.0);
  EXPECT_EQ(tracker.FrameCount(), 0u);
  tracker.CreateSession();
  EXPECT_EQ(tracker.State(), ar::SessionState::Created);
  tracker.Configure(ar::SessionConfig::Body2D);
  tracker.UseAutomaticCameraTexture();
  tracker.Pause();  // not running: nothing to pause
  EXPECT_EQ(tracker.State(), ar::SessionState::Created);
  tracker.Resume();
  tracker.Update(0.1);
  EXPECT_EQ(tracker.FrameCount(), 1u);
  EXPECT_EQ(tracker.Config(), ar::SessionConfig::Body2D);
  EXPECT_TRUE(tracker.AutomaticCameraTexture());
  tracker.SetDisplayGeometry(1920, 1080);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(tracker.Display(), (ar::DisplayGeometry{1920, 1080}));
}

TEST(ScreenWatcher, CallsHandlersOnlyWhenTheSizeChanges) {
  ar::ScreenWatcher watcher;
  ar::Tracker tracker;
  std::vector<ar::DisplayGeometry> seen;
  const int a = watcher.Subscribe([&](int w, int h) { tracker.SetDisplayGeometry(w, h); });
  watcher.Subscribe([&](int w, int h) { seen.push_back({w, h}); });
  // The first poll counts as a change, the repeat of 1280 x 720 doesn't, and swapping width and
  // height does.
  watcher.Poll(1280, 720);
  watcher.Poll(1280, 720);
  watcher.Poll(720, 1280);  // turned to portrait
  EXPECT_EQ(seen, (std::vector<ar::DisplayGeometry>{{1280, 720}, {720, 1280}}));
  EXPECT_EQ(tracker.Display(), (ar::DisplayGeometry{720, 1280}));
  watcher.Unsubscribe(a);
  // Only the unsubscribed handler falls silent: the tracker keeps 720 x 1280, while seen gets its
  // third entry.
  watcher.Poll(800, 600);
  EXPECT_EQ(tracker.Display(), (ar::DisplayGeometry{720, 1280}));
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
