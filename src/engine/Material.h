#pragma once
// A material: colour, an optional texture and its offset and scale. Loaded by
// path from a JSON file ("Materials/Mat_flash_field" reads
// scenes/Materials/Mat_flash_field.json):
//   {"color": [1, 0.2, 0.2, 1] or "#ff3333", "texture": "Textures/Board",
//    "textureOffset": [0, 0], "textureScale": [1, 1],
//    "smoothness": 0.3, "metallic": 0, "emission": 0, "unlit": false, "vertexLit": false}
// every key optional. Materials are shared: renderers that were given the same
// material draw with the one object, and a change made through any of them
// (the scrolling texture offset of the board fields) shows on all of them.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class Resources;

class Material {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".json"};
  static std::shared_ptr<Material> Load(const std::filesystem::path& file, Resources& from);

  std::string name;
  Color color = Color::White();
  std::shared_ptr<const Texture> mainTexture;  // none: the colour alone
  vec2 mainTextureOffset{0.0f};  // texture widths/heights added to the coordinates
  vec2 mainTextureScale{1.0f};   // factor on the coordinates
  float smoothness = 0.3f;       // 0 matt .. 1 mirror-like: size and strength of highlights
  float metallic = 0.0f;         // 0 plastic, paint .. 1 metal (highlights take the colour)
  float emission = 0.0f;         // the colour glows by this factor beside its lighting (lamps)
  bool unlit = false;            // drawn in its colour and texture as they are
  bool vertexLit = false;        // lit at its mesh's corners only: cheap for big plain surfaces (walls), no shadows
};

}  // namespace engine
