/*
 * Builds a material from a JSON object, key by key. The Read helpers check a value's form and
 * write to their target only when the whole value is good, so a bad entry leaves the material's
 * default in place. Load gives null only when the file can't be read as a JSON object; a bad
 * value, an unknown key or an absent texture is logged and loading goes on.
 */
#include "engine/Material.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// A number that fits a float (a larger one would not convert soundly).
bool ReadFloat(const json& n, float& out) {
  if (!n.is_number()) return false;
  const double d = n.get<double>();
  // Checked before narrowing: 1e39 is a fine double but lies beyond the largest float, about
  // 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadColor(const json& n, Color& c) {
  if (n.is_string()) {
    const std::string s = n.get<std::string>();
    // Either "#rrggbb" or "#rrggbbaa".
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    // i runs over 1, 3, 5 and perhaps 7, and i / 2 maps these to channels 0 to 3. "#ff3333" gives
    // 1, 0.2, 0.2, and alpha keeps its 1.
    for (std::size_t i = 1; i + 1 < s.size(); i += 2) {
      unsigned byte = 0;
      auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, byte, 16);
      // from_chars stops at the first character that isn't a hex digit, so "fg" would pass as 15
      // without the check of the end.
      if (ec != std::errc() || end != s.data() + i + 2) return false;
      v[i / 2] = static_cast<float>(byte) / 255.0f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (!n.is_array() || (n.size() != 3 && n.size() != 4)) return false;
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < n.size(); ++i)
    if (!ReadFloat(n[i], v[i])) return false;
  c = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadVec2(const json& n, vec2& v) {
  if (!n.is_array() || n.size() != 2) return false;
  float x = 0, y = 0;
  if (!ReadFloat(n[0], x) || !ReadFloat(n[1], y)) return false;
  v = {x, y};
  return true;
}

}  // namespace

std::shared_ptr<Material> Material::Load(const std::filesystem::path& file, Resources& from) {
  const std::string where = "Material \"" + file.string() + "\": ";
  auto text = Resources::ReadFile(file);
  // With exceptions off, broken JSON gives a discarded value and an unreadable file gives null.
  // Neither is an object, so one test catches both.
  const json doc = text ? json::parse(*text, nullptr, false) : json();
  if (!doc.is_object()) {
    Log::Error(where + "expected a JSON object {\"color\", \"texture\", \"textureOffset\", \"textureScale\", ...}");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = file.stem().string();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    // Tells only whether the value has the right form; a well-formed texture path that finds
    // nothing gets its own warning instead.
    bool ok = true;
    if (key == "color") {
      ok = ReadColor(*it, m->color);
    } else if (key == "textureOffset") {
      ok = ReadVec2(*it, m->mainTextureOffset);
    } else if (key == "textureScale") {
      ok = ReadVec2(*it, m->mainTextureScale);
    } else if (key == "smoothness" || key == "metallic" || key == "emission") {
      ok = it->is_number();
      if (ok) (key == "smoothness" ? m->smoothness : key == "metallic" ? m->metallic : m->emission) = it->get<float>();
    } else if (key == "unlit" || key == "vertexLit") {
      ok = it->is_boolean();
      // The conditional selects the member itself, so one assignment serves both keys.
      if (ok) (key == "unlit" ? m->unlit : m->vertexLit) = it->get<bool>();
    } else if (key == "texture") {
      ok = it->is_string();
      if (ok) {
        m->mainTexture = from.Load<Texture>(it->get<std::string>());
        if (!m->mainTexture) Log::Warning(where + "no texture \"" + it->get<std::string>() + "\"; drawn in its colour");
      }
    } else {
      Log::Warning(where + "unknown key \"" + key + "\" ignored");
    }
    if (!ok) Log::Error(where + "\"" + key + "\" has the wrong form; left at its default");
  }
  return m;
}

}  // namespace engine
