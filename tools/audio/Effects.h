#pragma once
// The game's short sound effects.

#include "Synth.h"

namespace tools {

// A dart thudding into a sisal board; `variant` 1 or 2 sound a little apart.
Wave dartThud(int rate, int variant, Rng& rng);

// A dart hitting the metal wire: a dull clank.
Wave wireClank(int rate, Rng& rng);

// Bell chime of the given MIDI notes, `gap` seconds apart.
Wave chime(int rate, const std::vector<double>& notes, double gap, Rng& rng);

// A quick rising arpeggio of plucked notes, for a combo.
Wave risingArpeggio(int rate, Rng& rng);

// A short brass "ta-da-daaa" with sparkle, for a bull's-eye.
Wave fanfare(int rate, Rng& rng);

// The countdown: beeps at 0, 1 and 2 s, one at 2.65 s and a long high one at 3.4 s.
Wave countdown(int rate);

}  // namespace tools
