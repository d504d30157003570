/*
 * Reads a field's points and kind from its object's name at creation. The score is parsed first
 * and, if valid, registered with the menu manager together with the field's mesh; the kind is set
 * last.
 */
#include "play/DartField.h"

#include <charconv>
#include <string>

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "ui/UIManager.h"

FieldType DartField::KindOfName(std::string_view name) {
  // An empty name gives an empty view here and ends as UNKNOWN.
  const std::string_view first = name.substr(0, 1);
  if (first == "b") return FieldType::BULLSEYE;
  if (first == "s") return FieldType::SINGLE;
  if (first == "d") return FieldType::DOUBLE;
  if (first == "t") return FieldType::TRIPLE;
  if (first == "w") return FieldType::WIRE;
  return FieldType::UNKNOWN;
}

std::optional<std::int32_t> DartField::ScoreOfName(std::string_view name) {
  // Also guards substr, which throws when the name has fewer than 2 characters.
  if (name.size() < 3) return 0;
  std::string_view tail = name.substr(2);
  if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);  // "+5" reads as 5, as "-5" reads as -5
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  // The end check refuses trailing text, so "t_60x" gives none instead of 60; a number too large
  // for 32 bits gives none as well.
  if (error != std::errc() || end != tail.data() + tail.size() || tail.empty()) return std::nullopt;
  return value;
}

std::string_view DartField::FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::SINGLE: return "SINGLE";
    case FieldType::DOUBLE: return "DOUBLE";
    case FieldType::TRIPLE: return "TRIPLE";
    case FieldType::BULLSEYE: return "BULLSEYE";
    case FieldType::WIRE: return "WIRE";
    case FieldType::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

void DartField::OnCreate() {
  const std::string& n = name();
  // A short name such as "w" skips the registration, keeps 0 points and still gets its kind below.
  if (n.size() >= 3) {
    const std::optional<std::int32_t> parsed = ScoreOfName(n);
    if (!parsed) {
      // Scene data fault: the field keeps 0 points, kind SINGLE, and is not suggested.
      engine::Log::Error("DartField '" + n + "': '" + n.substr(2) +
                         "' is not a whole number of points; name board fields like \"t_60\"");
      return;
    }
    score = *parsed;
    if (UIManager* ui = UIManager::Instance()) ui->AddDartFieldNotify(score, object().Get<engine::MeshRenderer>());
  }
  fieldType = KindOfName(n);
}
