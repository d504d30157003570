#pragma once
// The bodies darts can play with (--body): nobody in view, the shipped
// recording "Data/joint_xyz", or a synthetic performer who stands in front
// of the camera and plays on and on: confirms and chooses in the menus with
// a raised hand and a stretched arm, aims at the board through the hand
// cursor and throws.

#include <cstdint>

#include "ar/PerformerScript.h"

namespace engine {
class World;
}

namespace app {

enum class BodySource : std::int32_t {
  None,       // nobody in view
  Recording,  // the joint file "Data/joint_xyz", looped
  Demo,       // a synthetic performer playing darts
  Camera,     // the player in front of the webcam (app/BodyLink)
};

// One round of the demo performer: aim at a field of the board for a steady
// moment, throw, come back, wait. `round` chooses the field.
void AddDemoRound(engine::World& world, ar::PerformerScript& script, int round);

// The demo's choices in the menus: the mode of its first match (0 single
// player, 1 two players); the modes take turns after that.
struct DemoPlan {
  std::int32_t firstMode = 1;
};

// Gives the world's input controller that body source. For the demo the
// performer's script is lengthened round by round as it plays. False (and
// a log line) when the scene has no input controller or the recording is
// missing. The camera is not connected here (BodyLink does it).
bool ConnectBody(engine::World& world, BodySource source, DemoPlan plan = {});

}  // namespace app
