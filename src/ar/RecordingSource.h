#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "ar/BodySource.h"
#include "ar/JointFile.h"

namespace ar {

// Passes another source's people through unchanged and writes each frame in
// which the first listed person is Tracking as one line of a joint file, so
// the game can play it back (RecordedSource) one line per frame as it was
// seen. A joint that is not 3D-valid in a frame keeps the position it was
// last written with (zero before the first). Lines go to the file as they
// are made; the file is complete when the source is destroyed.
class RecordingSource final : public BodySource {
 public:
  // `append`: add to the file (a recording that goes on with another source) instead of starting it afresh.
  RecordingSource(std::unique_ptr<BodySource> inner, const std::string& path, bool append = false);

  bool Ok() const { return static_cast<bool>(file_); }  // the file is open and every write so far worked
  long LinesWritten() const { return lines_; }
  BodySource* Inner() const { return inner_.get(); }

  void Sample(double now, std::vector<BodyObservation>& out) override;

 private:
  std::unique_ptr<BodySource> inner_;
  std::ofstream file_;
  std::string line_;  // scratch
  JointFrame last_{};
  long lines_ = 0;
  double firstTime_ = 0.0;
};

}  // namespace ar
