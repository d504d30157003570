/*
 * Samples the wrapped source into the caller's list, then writes the first person it added as one
 * joint line.
 */
#include "ar/RecordingSource.h"

#include <cmath>

namespace ar {

RecordingSource::RecordingSource(std::unique_ptr<BodySource> inner, const std::string& path, bool append)
    : inner_(std::move(inner)), file_(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) {
  line_.reserve(512);
}

void RecordingSource::Sample(double now, std::vector<BodyObservation>& out) {
  // The list may already hold entries, so this marks where the inner source's begin.
  const std::size_t first = out.size();
  if (inner_) inner_->Sample(now, out);
  if (out.size() == first || out[first].state != EngineTrackingState::Tracking || !file_) return;
  const SkeletonMap& skeleton = out[first].skeleton;
  for (int i = 0; i < kJointCount; ++i) {
    const JointSample* s = skeleton.find(JointAt(i));
    // Without the finite checks a bad number would be stored and repeated in later lines.
    if (s && s->valid3D && std::isfinite(s->coord3D.x) && std::isfinite(s->coord3D.y) && std::isfinite(s->coord3D.z))
      last_[static_cast<std::size_t>(i)] = s->coord3D;
  }
  // Times count from the first written line: frames at 12.5 and 12.75 are written as 0 and 0.25.
  if (lines_ == 0) firstTime_ = now;
  line_.clear();
  AppendJointLine(line_, lines_, now - firstTime_, last_);
  file_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  file_.flush();  // a game stopped by a crash keeps what it played
  ++lines_;
}

}  // namespace ar
