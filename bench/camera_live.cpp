// The live camera chain's speed: the browser's fake camera plays the test
// clip, the page finds the pose, the game takes the joints. Prints the
// page's frames per second, the time from start to the first pose, and the
// latency from a camera frame to its joints in the game's tracker (at the
// game's 60 frames a second), median and 90th percentile; then the cost of
// mapping one frame's landmarks to the joints.
//
//   bench_camera_live [SECONDS] [pictures|nopictures] [lite|full|heavy]
//
// Not a Google Benchmark: it runs in real time, as a player's game does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ar/LiveSource.h"
#include "ar/camera/CameraTracking.h"

namespace {

using Clock = std::chrono::steady_clock;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::stod(argv[1]) : 30.0;
  const bool pictures = !(argc > 2 && std::string(argv[2]) == "nopictures");
  ar::camera::CameraTracking::Options options;
  options.pageDir = DARTS_CAMERA_PAGE_DIR;
  options.device = DARTS_CAMERA_CLIP;
  options.pictures = pictures;
  if (argc > 3) options.model = argv[3];
  std::string error;
  const double start = Now();
  auto camera = ar::camera::CameraTracking::Start(options, error);
  if (!camera) {
    std::fprintf(stderr, "bench_camera_live: %s\n", error.c_str());
    return 1;
  }
  ar::LiveSource live(camera->Mailbox());
  std::vector<ar::BodyObservation> bodies;
  std::vector<ar::camera::CameraTracking::Notice> notices;
  std::vector<double> latency;
  double first = -1.0, measureFrom = 0.0;
  uint64_t posesAtMeasure = 0, taken = 0;
  std::vector<uint8_t> jpeg;
  uint64_t pictureSeen = 0;
  for (;;) {
    const double frameStart = Now();
    notices.clear();
    camera->Poll(frameStart, notices);
    for (const auto& n : notices) std::fprintf(stderr, "camera: %s\n", n.text.c_str());
    if (camera->Failed()) return 1;
    bodies.clear();
    live.Sample(frameStart, bodies);
    camera->TakePicture(pictureSeen, jpeg);  // as the window's loop takes it
    if (live.FramesTaken() != taken) {
      taken = live.FramesTaken();
      const double now = Now();
      if (first < 0.0) {
        first = now - start;
        measureFrom = now + 2.0;  // the model warms up over its first frames
      } else if (now >= measureFrom) {
        if (posesAtMeasure == 0) posesAtMeasure = camera->PosesReceived();
        latency.push_back(now - live.CapturedAt());
      }
    }
    if (first >= 0.0 && frameStart > measureFrom + seconds) break;
    if (first < 0.0 && frameStart - start > 120.0) {
      std::fprintf(stderr, "bench_camera_live: no pose in 120 s\n");
      return 1;
    }
    std::this_thread::sleep_until(Clock::now() + std::chrono::microseconds(16667) -
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Now() - frameStart)));
  }
  const double fps = static_cast<double>(camera->PosesReceived() - posesAtMeasure) / seconds;

  // The mapping alone, on the last frame.
  ar::PoseFrame frame;
  uint64_t seen = 0;
  double captured = 0.0;
  camera->Mailbox()->TakeNewer(seen, frame, captured);
  ar::SkeletonMap skeleton;
  const int runs = 200000;
  const double mapStart = Now();
  for (int i = 0; i < runs; ++i) ar::MapPoseToSkeleton(frame, {}, skeleton);
  const double mapCost = (Now() - mapStart) / runs;

  std::printf("model %s, pictures %s: first pose after %.2f s; %.1f poses per second over %.0f s; "
              "camera frame to joints: median %.0f ms, 90th percentile %.0f ms (%zu frames); "
              "mapping one frame: %.2f us\n",
              options.model.c_str(), pictures ? "on" : "off", first, fps, seconds, 1000.0 * Percentile(latency, 0.5),
              1000.0 * Percentile(latency, 0.9), latency.size(), 1e6 * mapCost);
  return 0;
}
