#pragma once
// The game's main loops. Each returns the process's exit code.

#include <chrono>

#include "app/Options.h"

namespace app {

// No rendering, no sound: frames of 1/fps seconds, as fast as they go.
// `processStart` is when the program began, for the start-up time that
// --stats prints.
int RunHeadless(const Options& options,
                std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now());

// In a desktop window, or offscreen with --offscreen. Frame order:
// window events into the input state, the world's step (per-frame steps,
// timed sequences, tweens), rendering, audio, then the swap, which waits for
// the display (vsync). The window's game delta is the steady clock's time
// between frames; offscreen it is 1/fps, so screenshots come out the same.
// With no display a run of --frames N goes offscreen; a run until quit
// prints kNoDisplayMessage and returns 2. The same holds when the display
// named does not answer (kDisplayGoneMessage).
int RunDesktop(const Options& options,
               std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now());

// True when a window can open: SDL_VIDEODRIVER names a driver, or DISPLAY or
// WAYLAND_DISPLAY is set.
bool DisplayAvailable();

// What darts prints when no window can open.
extern const char* const kNoDisplayMessage;
// What it prints (a printf format of the display's name) when the display
// named does not answer and SDL fell back to drawing offscreen.
extern const char* const kDisplayGoneMessage;

}  // namespace app
