/*
 * Parses the whole joint text once at construction, then turns one stored frame into one
 * observation per Sample call, whatever time is passed in.
 */
#include "ar/RecordedSource.h"

namespace ar {

RecordedSource::RecordedSource(std::string_view text, Options options) : options_(options) {
  JointFileParse parsed = ParseJointFile(text);
  frames_ = std::move(parsed.frames);
  loadError_ = std::move(parsed.error);
  finished_ = frames_.empty();
}

void RecordedSource::Sample(double, std::vector<BodyObservation>& out) {
  // Restart clears finished_ even when no frames were loaded, so the empty check is what keeps the
  // index in range.
  if (finished_ || frames_.empty()) return;
  const JointFrame& frame = frames_[next_];
  BodyObservation obs;
  obs.person = 1;
  obs.state = EngineTrackingState::Tracking;
  for (int i = 0; i < kJointCount; ++i) {
    JointSample s;
    s.coord3D = frame[static_cast<std::size_t>(i)];
    s.valid3D = true;
    if (const auto image = options_.camera.Project(s.coord3D)) {
      s.coord2D = glm::vec3(*image, 0.0f);
      s.valid2D = options_.camera.Sees(s.coord3D);
    }
    s.confidence = 1.0f;
    obs.skeleton.set(JointAt(i), s);
  }
  obs.action = ClassifyBodyAction(obs.skeleton);
  out.push_back(obs);

  // With 3 frames, the third call returns next_ to 0 and, unless looping, finishes.
  if (++next_ >= frames_.size()) {
    next_ = 0;
    finished_ = !options_.loop;
  }
}

}  // namespace ar
