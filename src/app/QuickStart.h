#pragma once
// Skipping the menus: a match set up as closing the mode's tutorial would,
// with the fly-in and the ready countdown skipped, so that the player is in
// play at once (darts --start single|two).

#include <cstdint>

namespace engine {
class World;
}

namespace app {

// Sets up a match of `playMode` (0 single player, 1 two players) and starts
// play now. Needs the match controller's first frame to have run (it hands
// the hand model to the player and selects the start camera). False, and
// nothing done, when the scene has no match controller.
bool StartMatchNow(engine::World& world, std::int32_t playMode);

}  // namespace app
