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

namespace ar::camera {
#if !DARTS_WITH_CAMERA
class CameraTracking {};
#endif
}  // namespace ar::camera

namespace app {
namespace {

ARSession* SessionOf(engine::World& world) {
  ARInputController* input = world.FindFirst<ARInputController>(true);
  return input ? input->Session() : nullptr;
}

#if DARTS_WITH_CAMERA
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path PageDir() {
  if (const char* dir = std::getenv("DARTS_CAMERA_PAGE"); dir && *dir) return dir;
  return DARTS_CAMERA_PAGE_DIR;
}
#endif

}  // namespace

bool CameraBuilt() { return DARTS_WITH_CAMERA != 0; }

BodyLink::~BodyLink() = default;

std::unique_ptr<BodyLink> BodyLink::Connect(engine::World& world, const Options& options) {
  std::unique_ptr<BodyLink> link(new BodyLink());
  const bool wanted = options.body == BodySource::Camera || !options.bodyFile.empty() || !options.recordBody.empty();
  if (!wanted) return link;
  ARSession* session = SessionOf(world);
  if (!session) {
    engine::Log::Warning("darts: the body options need a scene with an input controller (ARInputController)");
    return link;
  }

  if (!options.bodyFile.empty()) {
    std::ifstream in(options.bodyFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      engine::Log::Warning("darts: --body-file: cannot read " + options.bodyFile + "; nobody in view");
    } else {
      ar::RecordedSource::Options play;
      play.loop = true;
      auto recorded = std::make_unique<ar::RecordedSource>(text.str(), play);
      if (!recorded->LoadError().empty())
        engine::Log::Warning("darts: --body-file " + options.bodyFile + ": " + recorded->LoadError() + " (" +
                             std::to_string(recorded->FrameCount()) + " frames before it play)");
      session->SetSource(std::move(recorded));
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
    std::shared_ptr<ar::camera::CameraTracking> tracking = ar::camera::CameraTracking::Start(camera, error);
    if (!tracking) {
      engine::Log::Warning("darts: " + error);
    } else {
      engine::Log::Info("darts: starting the camera page (" + tracking->Browser()->Profile().string() + ")");
      session->SetSource(std::make_unique<ar::LiveSource>(tracking->Mailbox()));
      link->camera_ = tracking;
      link->view_ = options.cameraView;
      // Once a frame: the page's news for the player, in one line each.
      std::weak_ptr<ar::camera::CameraTracking> weak = tracking;
      auto notices = std::make_shared<std::vector<ar::camera::CameraTracking::Notice>>();
      world.AddFrameHook([weak, notices](engine::World&) {
        const auto live = weak.lock();
        if (!live) return;
        notices->clear();
        live->Poll(SteadySeconds(), *notices);
        for (const auto& n : *notices) engine::Log::Write(n.problem ? engine::LogLevel::Warning : engine::LogLevel::Info,
                                                         "darts: " + n.text);
      });
    }
#else
    engine::Log::Warning("darts: --body camera: this build has no live camera (Boost.Beast was not found): "
                         "run scripts/install-deps.sh and build again; playing on with keys and mouse");
#endif
  }

  if (!options.recordBody.empty()) {
    auto recorder = std::make_unique<ar::RecordingSource>(session->TakeSource(), options.recordBody);
    if (!recorder->Ok()) engine::Log::Warning("darts: --record-body: cannot write " + options.recordBody);
    session->SetSource(std::move(recorder));
  }
  return link;
}

bool BodyLink::TakePicture(std::vector<std::uint8_t>& jpeg) {
#if DARTS_WITH_CAMERA
  return camera_ && view_ && camera_->TakePicture(pictureSeen_, jpeg);
#else
  (void)jpeg;
  return false;
#endif
}

}  // namespace app
