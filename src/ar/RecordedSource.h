#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ar/BodySource.h"
#include "ar/JointFile.h"
#include "ar/PinholeCamera.h"

namespace ar {

// Plays a recorded joint file as one tracked person, one line per tracking
// frame. Every joint is 3D-valid; its 2D coordinate is its projection through
// `camera`, valid when it falls inside the image. The action code is read
// from the pose. After the last line the person leaves the view, unless the
// recording loops.
class RecordedSource final : public BodySource {
 public:
  struct Options {
    bool loop = false;       // start again from the first line after the last
    PinholeCamera camera{};  // for the 2D coordinates
  };

  // `text` is the file's content as the resource loader gives it.
  explicit RecordedSource(std::string_view text) : RecordedSource(text, Options{}) {}
  RecordedSource(std::string_view text, Options options);

  void Sample(double now, std::vector<BodyObservation>& out) override;

  void Restart() { next_ = 0; finished_ = false; }  // play again from the first line
  bool Finished() const { return finished_; }        // the last line has been played (never when looping)
  std::size_t FrameCount() const { return frames_.size(); }
  std::size_t NextFrame() const { return next_; }    // index of the line the next frame plays
  const std::string& LoadError() const { return loadError_; }  // why loading stopped early; empty when not

 private:
  std::vector<JointFrame> frames_;
  std::string loadError_;
  Options options_;
  std::size_t next_ = 0;
  bool finished_ = false;
};

}  // namespace ar
