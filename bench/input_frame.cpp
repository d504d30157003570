// Body input per frame, on the recorded player (the shipped joint file) and on
// a synthetic player pointing the cursor about. The recordings are turned into
// tracker frames once; each iteration hands the next one to the tracker.
//   BM_TrackerUpdate      the tracker taking one frame (the AR layer's share, for reference)
//   BM_OneBodyUpdate      that, plus one body's collect, torso transform, smoothing and stance
//   BM_BodyInputStep      that, plus the controller's choice of player, the five gestures and the
//                         listener notifications: everything body input does in a frame
//   BM_WorldFrame         a whole world frame of the input chain (engine steps, session, controller,
//                         body, listener sequences)
// Counter allocs_per_frame counts global operator new calls per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ar/JointFile.h"
#include "ar/ManualSource.h"
#include "ar/Performer.h"
#include "ar/RecordedSource.h"
#include "ar/Tracker.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/World.h"
#include "input/ARInputBody.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "input/GestureListener.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A synthetic player pointing the cursor at one place after another (no gesture completes).
std::string PointingRecording() {
  namespace act = ar::act;
  ar::Performer p;
  p.Script().Then(act::Stand{0.5});
  for (int i = 0; i < 8; ++i)
    p.Script().Then(act::PointCursor{{0.2f + 0.08f * static_cast<float>(i), 0.25f + 0.02f * static_cast<float>(i)}, {}, 0.4, 0.3});
  std::string text;
  for (long f = 0; static_cast<double>(f) * kFrame <= p.Script().End(); ++f) {
    p.Update(static_cast<double>(f) * kFrame);
    ar::AppendJointLine(text, f, static_cast<double>(f) * kFrame, p.Joints());
  }
  return text;
}

// The input chain of the game scene, playing `text` in a loop.
struct Chain {
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
  ARInputController* controller = nullptr;
  ARInputBody* body = nullptr;
  ar::Tracker* tracker = nullptr;
  ar::ManualSource* manual = nullptr;
  std::vector<ar::SkeletonMap> frames;  // the recording as the tracker reports it
  std::size_t next = 0;

  explicit Chain(bool shipped) {
    SingletonMono<ARInputController>::ResetClassState();
    engine::WorldConfig config;
    config.realClock = &clock;
    world = std::make_unique<engine::World>(config);
    engine::SceneObject& cam = world->CreateObject("Main Camera");
    cam.SetTag(std::string(engine::Camera::kMainCameraTag));
    cam.Add<engine::Camera>();
    engine::SceneObject& o = world->CreateObject("ARInputController");
    ARSession& session = o.Add<ARSession>();
    o.Add<GestureListener>();  // the controller lists it
    controller = &o.Add<ARInputController>();
    const std::string text = shipped ? *world->resources().LoadText("Data/joint_xyz") : PointingRecording();
    ar::RecordedSource recorded(text);
    std::vector<ar::BodyObservation> seen;
    for (std::size_t i = 0; i < recorded.FrameCount(); ++i) {
      seen.clear();
      recorded.Sample(static_cast<double>(i) * kFrame, seen);
      frames.push_back(seen.front().skeleton);
    }
    auto source = std::make_unique<ar::ManualSource>();
    manual = source.get();
    ar::BodyObservation person;
    person.person = 1;
    person.skeleton = frames.front();
    manual->Set({person});
    session.SetSource(std::move(source));
    for (int i = 0; i < 120; ++i) Step();  // start-up and warm-up
    body = controller->GetActiveInputBody();
    tracker = controller->GetTracker();
  }
  void Feed() {
    manual->Bodies().front().skeleton = frames[next];
    next = next + 1 < frames.size() ? next + 1 : 0;
  }
  void Step() {
    Feed();
    clock.Advance(kFrame);
    world->Step(kFrame);
  }
  void NextTrackingFrame() {
    Feed();
    clock.Advance(kFrame);
    tracker->Update(clock.Seconds());
  }
};

template <class F>
void Measure(benchmark::State& state, F&& frame) {
  const long before = test::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_TrackerUpdate(benchmark::State& state) {
  Chain c(state.range(0) != 0);
  Measure(state, [&] { c.NextTrackingFrame(); });
}

void BM_OneBodyUpdate(benchmark::State& state) {
  Chain c(state.range(0) != 0);
  Measure(state, [&] {
    c.NextTrackingFrame();
    c.body->_CollectJointInfo3D();
    c.body->_SmoothJointInfo(kFrame);
    c.body->CheckForTrackingState();
    benchmark::DoNotOptimize(c.body->RightWristOperateScreenPos);
  });
}

void BM_BodyInputStep(benchmark::State& state) {
  Chain c(state.range(0) != 0);
  Measure(state, [&] {
    c.NextTrackingFrame();
    c.controller->CheckMultiPeople();
    c.body->_UpdateInput();
    benchmark::DoNotOptimize(c.body->playerGesturesData.data());
  });
}

void BM_WorldFrame(benchmark::State& state) {
  Chain c(state.range(0) != 0);
  Measure(state, [&] { c.Step(); });
}

// Argument: 0 the pointing player (no completions), 1 the shipped recording (a
// confirm and three throws per loop of 14 s; each completion starts the listener's
// ClearFlags sequence, the one allocation body input makes).
BENCHMARK(BM_TrackerUpdate)->Arg(0)->Arg(1);
BENCHMARK(BM_OneBodyUpdate)->Arg(0)->Arg(1);
BENCHMARK(BM_BodyInputStep)->Arg(0)->Arg(1);
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(1);

}  // namespace
