/*
 * Turns one JSON text from the camera page into a PageMessage, checking from the outside in: size,
 * syntax, type, then the fields of that type. How much a bad value costs depends on where it is:
 * an unusable frame number or age keeps its default, an unusable landmark is marked absent, and a
 * missing picture size or landmark array makes the whole message Bad.
 */
#include "ar/camera/PageMessage.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace ar::camera {
namespace {

using nlohmann::json;

PageMessage Bad(std::string why) {
  PageMessage m;
  m.kind = PageMessage::Kind::Bad;
  m.text = std::move(why);
  return m;
}

// A finite number within +-limit, else none.
bool Number(const json& v, double limit, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::abs(d) > limit) return false;
  out = static_cast<float>(d);
  return true;
}

// Fills landmark `i` of `pose` from the arrays; absent when any of its numbers is missing or bad.
void ReadLandmark(const json& image, const json& world, const json& vis, std::size_t i, PoseLandmark& l) {
  l = PoseLandmark{};
  // Tested per landmark, so short arrays lose only their tail: the last of 33, i = 32, needs 66
  // image, 99 world and 33 visibility values.
  if (image.size() < 2 * i + 2 || world.size() < 3 * i + 3 || vis.size() < i + 1) return;
  // Image positions a little outside the picture are normal (a hand out of
  // frame); world positions are metres from the hips, a few at most.
  constexpr double kImageLimit = 10.0, kWorldLimit = 10.0;
  const bool ok = Number(image[2 * i], kImageLimit, l.image.x) && Number(image[2 * i + 1], kImageLimit, l.image.y) &&
                  Number(world[3 * i], kWorldLimit, l.world.x) && Number(world[3 * i + 1], kWorldLimit, l.world.y) &&
                  Number(world[3 * i + 2], kWorldLimit, l.world.z) && Number(vis[i], 1.0e3, l.visibility);
  // Number may have filled some fields before one failed, so the landmark is reset rather than
  // left half read.
  if (!ok) {
    l = PoseLandmark{};
    return;
  }
  l.visibility = std::fmin(std::fmax(l.visibility, 0.0f), 1.0f);
  l.present = true;
}

}  // namespace

PageMessage ParsePageMessage(std::string_view text) {
  if (text.size() > kMaxPageText) return Bad("message of " + std::to_string(text.size()) + " bytes is too long");
  // The last argument turns exceptions off; a syntax error comes back as a discarded value, tested
  // next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return Bad("not JSON");
  if (!doc.is_object()) return Bad("not a JSON object");
  const auto type = doc.find("type");
  if (type == doc.end() || !type->is_string()) return Bad("no \"type\"");
  const std::string& kind = type->get_ref<const std::string&>();

  PageMessage m;
  if (kind == "ready") {
    m.kind = PageMessage::Kind::Ready;
    return m;
  }
  if (kind == "error") {
    m.kind = PageMessage::Kind::Error;
    const auto what = doc.find("what");
    const auto words = doc.find("text");
    m.what = what != doc.end() && what->is_string() ? what->get<std::string>().substr(0, 16) : "camera";
    m.text = words != doc.end() && words->is_string() ? words->get<std::string>().substr(0, 200) : "";
    return m;
  }
  if (kind != "pose") return Bad("unknown type");

  m.kind = PageMessage::Kind::Pose;
  const auto frame = doc.find("frame");
  // A negative or fractional number is not unsigned here, and leaves both counters as they were.
  if (frame != doc.end() && frame->is_number_unsigned()) m.frame = m.pose.number = frame->get<uint64_t>();
  float age = 0.0f;
  const auto ageField = doc.find("age");
  if (ageField != doc.end() && Number(*ageField, 1.0e4, age) && age >= 0.0f) m.ageMs = age;
  float w = 0.0f, h = 0.0f;
  const auto wf = doc.find("w");
  const auto hf = doc.find("h");
  // Sides under 1 are refused before the division below, where a zero height would spoil the
  // aspect; 1280 by 720 gives 1.78.
  if (wf == doc.end() || hf == doc.end() || !Number(*wf, 1.0e5, w) || !Number(*hf, 1.0e5, h) || w < 1.0f || h < 1.0f)
    return Bad("pose without a picture size");
  m.pose.aspect = w / h;
  const auto person = doc.find("person");
  m.pose.person = person != doc.end() && person->is_boolean() && person->get<bool>();
  // With nobody in view the message is complete without arrays, and the landmarks stay at their
  // defaults.
  if (!m.pose.person) return m;

  const auto image = doc.find("image");
  const auto world = doc.find("world");
  const auto vis = doc.find("vis");
  if (image == doc.end() || world == doc.end() || vis == doc.end() || !image->is_array() || !world->is_array() ||
      !vis->is_array())
    return Bad("pose without landmark arrays");
  for (std::size_t i = 0; i < m.pose.landmarks.size(); ++i) ReadLandmark(*image, *world, *vis, i, m.pose.landmarks[i]);
  return m;
}

}  // namespace ar::camera
