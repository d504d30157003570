#pragma once
// Crowd sounds built from many small voices: applause from single claps,
// cheers and a disappointed "aww" from formant-filtered voices.

#include "Synth.h"

namespace tools {

// Applause of `clappers` people over `seconds`; they start within the first
// `rise` seconds and stop at random times during the last `fall` seconds.
Wave applause(int rate, double seconds, int clappers, double rise, double fall, Rng& rng);

// Vowel formant frequencies (Hz).
struct Vowel { double f1, f2, f3; };

// One sung/shouted voice: pitch glides from `hzStart` to `hzEnd`, the vowel
// morphs from `from` to `to`; `seconds` long with soft ends.
Wave voice(int rate, double seconds, double hzStart, double hzEnd, Vowel from, Vowel to, Rng& rng);

// A crowd cheering "woo" and "yeah" with a couple of whistles.
Wave cheer(int rate, double seconds, int people, Rng& rng);

// A crowd sighing a falling "aww".
Wave aww(int rate, double seconds, int people, Rng& rng);

}  // namespace tools
