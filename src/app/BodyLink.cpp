#include "app/BodyLink.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "ar/RecordedSource.h"
#include "ar/RecordingSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"

#if DARTS_WITH_CAMERA
#include "ar/LiveSource.h"
#include "ar/camera/CameraTracking.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/PoseInbox.h"
#include "ar/LiveSource.h"
#endif

namespace ar::camera {
#if !DARTS_WITH_CAMERA
class CameraTracking {};
#endif
}  // namespace ar::camera

namespace app {
namespace {

// Null when the scene has no controller or the controller has no session yet; Attach then leaves
// the work to a later scene load.
ARSession* SessionOf(engine::World& world) {
  ARInputController* input = world.FindFirst<ARInputController>(true);
  return input ? input->Session() : nullptr;
}

#if DARTS_WITH_CAMERA
// Steady time never jumps when the system clock is set; its zero is arbitrary, so only differences
// between two readings mean anything.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path PageDir() {
  if (const char* dir = std::getenv("DARTS_CAMERA_PAGE"); dir && *dir) return dir;
  return DARTS_CAMERA_PAGE_DIR;
}
#endif

}  // namespace

// The macro is used as a value here, so the build must define it as a number even when the camera
// is off.
bool CameraBuilt() { return DARTS_WITH_CAMERA != 0; }

// What the options made, shared with the scene-load hook (which outlives
// nothing: it holds it weakly).
struct BodyLink::State {
  const Options options;
  std::string bodyText;  // --body-file's content; empty when none was read
  bool bodyFileRead = false;
  std::shared_ptr<ar::camera::CameraTracking> camera;
  bool recordStarted = false;
  bool cameraGone = false;  // the camera stopped for good: no body to look for
  const ar::BodySource* installed = nullptr;  // the source last given to the session
  const ar::LiveSource* live = nullptr;       // the camera's, in it (alone or under the recorder)
  std::uint64_t pictureSeen = 0;
#if DARTS_WITH_CAMERA
  std::vector<ar::camera::CameraTracking::Notice> notices;  // scratch: the camera's news of a frame
#endif

  explicit State(const Options& o) : options(o) {}

  // Gives the scene's input controller the bodies, unless it has them already.
  void Attach(engine::World& world) {
    ARSession* session = SessionOf(world);
    if (!session || cameraGone || (installed && session->Source() == installed)) return;
    if (bodyFileRead) {
      ar::RecordedSource::Options play;
      play.loop = true;
      session->SetSource(std::make_unique<ar::RecordedSource>(bodyText, play));
    }
#if DARTS_WITH_CAMERA
    if (camera) SetLive(*session, camera->Mailbox());
#endif
#ifdef __EMSCRIPTEN__
    // In the browser the page runs the camera and its pose model: the same
    // live source takes their landmarks from the page's inbox.
    if (options.body == BodySource::Camera) SetLive(*session, PoseInbox::Instance().Mailbox());
#endif
    if (!options.recordBody.empty()) {
      auto recorder = std::make_unique<ar::RecordingSource>(session->TakeSource(), options.recordBody, recordStarted);
      if (!recorder->Ok()) engine::Log::Warning("darts: --record-body: cannot write " + options.recordBody);
      recordStarted = true;
      session->SetSource(std::move(recorder));
    }
    installed = session->Source();
  }

#if DARTS_WITH_CAMERA || defined(__EMSCRIPTEN__)
  void SetLive(ARSession& session, std::shared_ptr<const ar::PoseMailbox> mailbox) {
    auto source = std::make_unique<ar::LiveSource>(std::move(mailbox));
    live = source.get();
    session.SetSource(std::move(source));
  }
#endif

  // Once a frame while the camera is the body: its news for the player, one
  // line each, and whether it has stopped for good.
  void WatchCamera(engine::World& world) {
    if (cameraGone) return;
    bool ended = false;
#if DARTS_WITH_CAMERA
    if (!camera) return;
    notices.clear();
    camera->Poll(SteadySeconds(), notices);
    for (const auto& n : notices)
      engine::Log::Write(n.problem ? engine::LogLevel::Warning : engine::LogLevel::Info, "darts: " + n.text);
    ended = camera->Failed();
#elif defined(__EMSCRIPTEN__)
    ended = PoseInbox::Instance().Ended();
#endif
    if (!ended) return;
    // The last skeleton fades out as lost first, as when the player walks away.
    ARSession* session = SessionOf(world);
    const bool ours = session && installed && session->Source() == installed;
    if (ours && live && live->Status() != ar::LiveStatus::NoBody) return;
    // Without a camera the tracker stops looking for a body, so no hint asks
    // the player to step into its view.
    cameraGone = true;
    if (ours) session->SetSource(nullptr);
    installed = nullptr;
    live = nullptr;
    engine::Log::Info("darts: the camera has stopped: play goes on by touch, mouse and keys");
  }
};

BodyLink::~BodyLink() = default;

ar::camera::CameraTracking* BodyLink::Camera() const { return state_->camera.get(); }

std::unique_ptr<BodyLink> BodyLink::Connect(engine::World& world, const Options& options) {
  std::unique_ptr<BodyLink> link(new BodyLink());
  link->state_ = std::make_shared<State>(options);
  State& state = *link->state_;
  const bool wanted = options.body == BodySource::Camera || !options.bodyFile.empty() || !options.recordBody.empty();
  if (!wanted) return link;

  if (!options.bodyFile.empty()) {
    std::ifstream in(options.bodyFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      engine::Log::Warning("darts: --body-file: cannot read " + options.bodyFile + "; nobody in view");
    } else {
      state.bodyText = text.str();
      state.bodyFileRead = true;
      const ar::RecordedSource check(state.bodyText);
      if (!check.LoadError().empty())
        engine::Log::Warning("darts: --body-file " + options.bodyFile + ": " + check.LoadError() + " (" +
                             std::to_string(check.FrameCount()) + " frames before it play)");
    }
  }

  if (options.body == BodySource::Camera) {
#if DARTS_WITH_CAMERA
    ar::camera::CameraTracking::Options camera;
    camera.pageDir = PageDir();
    camera.device = options.camera;
    camera.pictures = options.cameraView;
    camera.passBrowserOutput = std::getenv("DARTS_CAMERA_LOG") != nullptr;
    std::string error;
    state.camera = ar::camera::CameraTracking::Start(camera, error);
    if (!state.camera) {
      engine::Log::Warning("darts: " + error);
    } else {
      engine::Log::Info("darts: starting the camera page (" + state.camera->Browser()->Profile().string() + ")");
    }
#elif defined(__EMSCRIPTEN__)
    engine::Log::Info("darts: the body comes from the page's camera");
#else
    engine::Log::Warning("darts: --body camera: this build has no live camera (Boost.Beast was not found): "
                         "run scripts/install-deps.sh and build again; playing on with keys and mouse");
#endif
  }

  state.Attach(world);
  std::weak_ptr<State> weak = link->state_;
  if (options.body == BodySource::Camera) {
    world.AddFrameHook([weak](engine::World& w) {
      if (const auto s = weak.lock()) s->WatchCamera(w);
    });
  }
  world.AddSceneLoadedHook([weak](engine::World& w, const engine::SceneLoadResult& result) {
    if (const auto s = weak.lock(); s && result.ok) s->Attach(w);
  });
  return link;
}

bool BodyLink::TakePicture(std::vector<std::uint8_t>& jpeg) {
#if DARTS_WITH_CAMERA
  State& s = *state_;
  // pictureSeen carries over from call to call, which is how a picture already taken is told from
  // a new one.
  return s.camera && s.options.cameraView && s.camera->TakePicture(s.pictureSeen, jpeg);
#else
  (void)jpeg;
  return false;
#endif
}

}  // namespace app
