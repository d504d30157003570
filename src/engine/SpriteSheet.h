#pragma once
// A sprite sheet: one PNG and a JSON list of its sprites, loaded by path
// without extension ("SpriteAtlas/ButtonAtlas" reads ButtonAtlas.json and
// ButtonAtlas.png beside it). The JSON:
//   {"sprites":[{"name":"crosshair","x":680,"y":0,"w":128,"h":128}, ...]}
// with x, y the top-left corner in pixels from the PNG's top-left. A sheet
// whose JSON or PNG is missing or broken is none, and logged.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class Resources;

class SpriteSheet {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".json"};
  static std::shared_ptr<SpriteSheet> Load(const std::filesystem::path& file, Resources& from);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  // The sprite of that name, or none.
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  const std::vector<std::shared_ptr<const Sprite>>& sprites() const { return sprites_; }  // file order

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
