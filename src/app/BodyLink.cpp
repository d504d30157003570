/*
 * Turns the body options into a pose source and installs it in the session of whichever scene has
 * the input controller. Connect does the work that happens once, reading the joint file and
 * starting the camera, and keeps the results in State. State::Attach then builds fresh sources
 * from them, at once and again after each scene load that succeeds, since a new scene can bring a
 * new session. The link owns State and the world's hooks hold only weak pointers, so dropping the
 * link ends their work.
 */
#include "app/BodyLink.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
  // A copy, because the scene-load hook reads the options long after Connect has returned.
  const Options options;
  std::string bodyText;  // --body-file's content; empty when none was read
  // Kept apart from bodyText because a file that was read but is empty leaves that string empty
  // too.
  bool bodyFileRead = false;
  std::shared_ptr<ar::camera::CameraTracking> camera;
  bool recordStarted = false;
  // Only compared, never dereferenced: the session owns the source.
  const ar::BodySource* installed = nullptr;  // the source last given to the session
  std::uint64_t pictureSeen = 0;

  explicit State(const Options& o) : options(o) {}

  // Gives the scene's input controller the bodies, unless it has them already.
  void Attach(engine::World& world) {
    ARSession* session = SessionOf(world);
    // A session that survived the load still holds our source; going on would wrap its recorder in
    // a second one.
    if (!session || (installed && session->Source() == installed)) return;
    if (bodyFileRead) {
      ar::RecordedSource::Options play;
      play.loop = true;
      session->SetSource(std::make_unique<ar::RecordedSource>(bodyText, play));
    }
#if DARTS_WITH_CAMERA
    // Set after the file's source, so with both --body-file and a running camera the camera wins.
    // Each new session gets its own LiveSource on the same mailbox, and the camera runs on across
    // scene loads.
    if (camera) session->SetSource(std::make_unique<ar::LiveSource>(camera->Mailbox()));
#endif
#ifdef __EMSCRIPTEN__
    // In the browser the page runs the camera and its pose model: the same
    // live source takes their landmarks from the page's inbox.
    if (options.body == BodySource::Camera)
      session->SetSource(std::make_unique<ar::LiveSource>(PoseInbox::Instance().Mailbox()));
#endif
    // Comes last so that it wraps whichever source was chosen above, or the one the session
    // already had when only --record-body is given.
    if (!options.recordBody.empty()) {
      auto recorder = std::make_unique<ar::RecordingSource>(session->TakeSource(), options.recordBody, recordStarted);
      if (!recorder->Ok()) engine::Log::Warning("darts: --record-body: cannot write " + options.recordBody);
      recordStarted = true;
      session->SetSource(std::move(recorder));
    }
    // Read back after the last SetSource, so with recording on this is the recorder and not the
    // source inside it.
    installed = session->Source();
  }
};

BodyLink::~BodyLink() = default;

ar::camera::CameraTracking* BodyLink::Camera() const { return state_->camera.get(); }

std::unique_ptr<BodyLink> BodyLink::Connect(engine::World& world, const Options& options) {
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<BodyLink> link(new BodyLink());
  link->state_ = std::make_shared<State>(options);
  State& state = *link->state_;
  const bool wanted = options.body == BodySource::Camera || !options.bodyFile.empty() || !options.recordBody.empty();
  // The link already has its State, so Camera and TakePicture can be called on it even though
  // nothing was connected.
  if (!wanted) return link;

  if (!options.bodyFile.empty()) {
    std::ifstream in(options.bodyFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, not the text: copying an empty file sets the fail bit of text only,
    // and such a file counts as read.
    if (!in) {
      engine::Log::Warning("darts: --body-file: cannot read " + options.bodyFile + "; nobody in view");
    } else {
      state.bodyText = text.str();
      state.bodyFileRead = true;
      // Parsed here only to report a bad line once; Attach parses the text again for each session.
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
      // Once a frame: the page's news for the player, in one line each.
      std::weak_ptr<ar::camera::CameraTracking> weak = state.camera;
      // Shared so that the hook, whose captures are const, can refill one vector every frame.
      auto notices = std::make_shared<std::vector<ar::camera::CameraTracking::Notice>>();
      world.AddFrameHook([weak, notices](engine::World&) {
        const auto live = weak.lock();
        if (!live) return;
        notices->clear();
        live->Poll(SteadySeconds(), *notices);
        for (const auto& n : *notices)
          engine::Log::Write(n.problem ? engine::LogLevel::Warning : engine::LogLevel::Info, "darts: " + n.text);
      });
    }
#elif defined(__EMSCRIPTEN__)
    engine::Log::Info("darts: the body comes from the page's camera");
#else
    engine::Log::Warning("darts: --body camera: this build has no live camera (Boost.Beast was not found): "
                         "run scripts/install-deps.sh and build again; playing on with keys and mouse");
#endif
  }

  // Must follow the file and camera steps above, whose results it reads.
  state.Attach(world);
  std::weak_ptr<State> weak = link->state_;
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
