#pragma once

namespace desktop {

// How many frames old the window's back buffer is when a frame starts: 1
// when it still holds the frame drawn last, 2 the one before that, 0 when
// nothing is known (then it must be drawn whole). Read from the platform's
// promise: a buffer-age extension, a preserving swap, or a pixel buffer
// (the offscreen driver's), whose swap leaves it as it was.
class BackBufferAge {
public:
  int query();  // the current context's draw surface; call after each swap

private:
  enum class Source { NotAsked, Never, EglAge, GlxAge, Kept };
  [[maybe_unused]] Source source_ = Source::NotAsked;  // (the browser has one answer)
};

}  // namespace desktop
