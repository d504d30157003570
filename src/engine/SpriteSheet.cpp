/*
 * Reads a sheet's JSON list and cuts the picture beside it into named sprites that share one
 * texture. A fault in the file, the JSON's outer shape or the picture gives no sheet, while an
 * entry without a name or integer numbers is logged and left out.
 */
#include "engine/SpriteSheet.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::filesystem::path& file, Resources& from) {
  const std::string where = "SpriteSheet \"" + file.string() + "\": ";
  auto text = Resources::ReadFile(file);
  if (!text) {
    Log::Error(where + "cannot read the file");
    return nullptr;
  }
  // Parsing without exceptions: broken JSON comes back as a discarded value, tested first below.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    Log::Error(where + "expected {\"sprites\": [{\"name\", \"x\", \"y\", \"w\", \"h\"}, ...]}");
    return nullptr;
  }
  const std::string path = file.lexically_relative(from.root()).replace_extension().generic_string();
  auto texture = from.Load<Texture>(path);
  if (!texture) {
    Log::Error(where + "its picture \"" + path + ".png\" is missing or broken");
    return nullptr;
  }
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->name_ = file.stem().string();
  sheet->texture_ = texture;
  const auto& list = doc["sprites"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    // The object test comes first because value() throws on other types; a missing number becomes
    // null and fails the integer test.
    const bool ok = e.is_object() && e.contains("name") && e["name"].is_string() &&
                    e.value("x", nlohmann::json()).is_number_integer() &&
                    e.value("y", nlohmann::json()).is_number_integer() &&
                    e.value("w", nlohmann::json()).is_number_integer() &&
                    e.value("h", nlohmann::json()).is_number_integer();
    if (!ok) {
      Log::Error(where + "sprites[" + std::to_string(i) + "] needs a name and integer x, y, w, h; skipped");
      continue;
    }
    const PixelRect rect{e["x"].get<int>(), e["y"].get<int>(), e["w"].get<int>(), e["h"].get<int>()};
    auto sprite = Sprite::Create(e["name"].get<std::string>(), texture, rect);
    // Create has clipped the rectangle, so a difference from the one asked for means it reached
    // outside.
    if (!(sprite->rect() == rect))
      Log::Warning(where + "sprite \"" + sprite->name() + "\" reaches outside the picture; clipped to it");
    sheet->sprites_.push_back(std::move(sprite));
  }
  return sheet;
}

std::shared_ptr<const Sprite> SpriteSheet::GetSprite(std::string_view name) const {
  // Of sprites with the same name, the first in file order is returned.
  for (const auto& s : sprites_)
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace engine
