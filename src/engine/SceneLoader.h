#pragma once
// Scene files: JSON that lists the objects of a scene and its templates.
//
// {
//   "objects": [ <object>, ... ],
//   "templates": [ <object>, ... ]          // copied later by name
// }
// <object> = {
//   "name": "Board",                        // required
//   "active": true, "tag": "Untagged", "layer": "Default",
//   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//   "keepAcrossLoads": false,
//   "behaviours": [ { "type": "DartBoard", "enabled": true, <field>: <value>, ... } ],
//   "children": [ <object>, ... ]
// }
// Object references are paths of names: "Cameras/StartCam" from the top of
// the scene; inside a template "." is the copy's root, "Hand/Dart" a path
// below it, and "/Cameras/StartCam" a path from the top of the scene.
// Template fields name a template; resource fields give a resource path.
// Any fault is reported as "<file>: <JSON path>: <what is wrong>".

#include <string>
#include <string_view>

#include "engine/World.h"

namespace engine {

class SceneLoader {
 public:
  // Loads the scene text into the world, replacing the objects that are not
  // kept across loads. On an error the world is left as it was.
  static SceneLoadResult Load(World& world, std::string_view text, std::string_view fileName);
};

}  // namespace engine
