#pragma once
// The world a run of the game plays in, made from the command line.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/World.h"

namespace app {

// A world with the game's types registered and the options' scene loaded,
// its screen width x height pixels; none and the scene file's fault in
// `error` when the scene cannot be loaded. `realClock` is its real time
// since start-up: none for the world's own steady clock (a window); runs
// that step a fixed delta pass a clock they advance by the same delta, so
// gestures, dwell times and the tracker keep pace with game time.
std::unique_ptr<engine::World> OpenWorld(const Options& options, int width, int height, std::string& error,
                                         const engine::Clock* realClock = nullptr);

}  // namespace app
