#pragma once
// The two music loops. Both are rendered into a circular buffer, so notes
// and echoes that run past the end come back at the start: the loops are
// seamless.

#include "Synth.h"

namespace tools {

// Menu music: eight bars in F major at 80 beats per minute (24 s).
Wave menuMusic(int rate, Rng& rng);

// Calm play loop: a soft drone with slow breaths, four of them (16 s).
Wave breatheLoop(int rate, Rng& rng);

}  // namespace tools
