#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

using nlohmann::json;

// The keys around `time`: index of the first and the weight of the second.
void Segment(const std::vector<Keyframe>& keys, float time, std::size_t& i, float& f) {
  if (time <= keys.front().time) {
    i = 0;
    f = 0.0f;
    return;
  }
  if (time >= keys.back().time) {
    i = keys.size() - 1;
    f = 0.0f;
    return;
  }
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  i = static_cast<std::size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
}

// The member `key` of an object, or a shared null when it has none: read in
// place, never copied (a clip's curves hold thousands of keys).
const json& Member(const json& object, const char* key) {
  static const json none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

bool ReadVec3(const json& n, vec3& v) {
  if (!n.is_array() || n.size() != 3) return false;
  for (const auto& e : n)
    if (!e.is_number()) return false;
  v = {n[0].get<float>(), n[1].get<float>(), n[2].get<float>()};
  return true;
}

}  // namespace

vec3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return vec3(0.0f);
  std::size_t i = 0;
  float f = 0.0f;
  Segment(keys, time, i, f);
  if (f <= 0.0f) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name, std::string& error) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "expected a JSON object {\"length\", \"loop\", \"curves\", \"events\"}";
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  if (auto it = doc.find("length"); it != doc.end()) {
    if (!it->is_number() || it->get<float>() < 0.0f) {
      error = "length: expected seconds (a number of at least 0)";
      return nullptr;
    }
    clip->length = it->get<float>();
  }
  if (auto it = doc.find("loop"); it != doc.end()) {
    if (!it->is_boolean()) {
      error = "loop: expected true or false";
      return nullptr;
    }
    clip->loop = it->get<bool>();
  }
  static const json noList = json::array();
  const json& curves = doc.contains("curves") ? doc["curves"] : noList;
  if (!curves.is_array()) {
    error = "curves: expected a list";
    return nullptr;
  }
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const json& cj = curves[c];
    const std::string at = "curves[" + std::to_string(c) + "]";
    AnimationCurve curve;
    if (!cj.is_object() || (cj.contains("path") && !cj["path"].is_string()) || !Member(cj, "property").is_string() ||
        !Member(cj, "keys").is_array()) {
      error = at + ": expected {\"path\", \"property\", \"keys\"}";
      return nullptr;
    }
    curve.path = cj.value("path", std::string());
    const std::string property = cj["property"].get<std::string>();
    if (property == "position") curve.property = AnimatedProperty::Position;
    else if (property == "rotation") curve.property = AnimatedProperty::Rotation;
    else if (property == "scale") curve.property = AnimatedProperty::Scale;
    else {
      error = at + ".property: expected \"position\", \"rotation\" or \"scale\"";
      return nullptr;
    }
    const json& keys = cj["keys"];
    curve.keys.reserve(keys.size());
    for (const json& kj : keys) {
      Keyframe k;
      if (!kj.is_object() || !Member(kj, "time").is_number() || !ReadVec3(Member(kj, "value"), k.value)) {
        error = at + ".keys: expected {\"time\": seconds, \"value\": [x, y, z]}";
        return nullptr;
      }
      k.time = kj["time"].get<float>();
      curve.keys.push_back(k);
    }
    if (curve.keys.empty()) {
      error = at + ".keys: a curve needs at least one key";
      return nullptr;
    }
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (curve.property == AnimatedProperty::Rotation)
      for (const Keyframe& key : curve.keys) curve.rotations.push_back(EulerDegrees(key.value));
    clip->curves.push_back(std::move(curve));
  }
  const json& events = doc.contains("events") ? doc["events"] : noList;
  if (!events.is_array()) {
    error = "events: expected a list";
    return nullptr;
  }
  for (const json& ej : events) {
    if (!ej.is_object() || !Member(ej, "time").is_number() || !Member(ej, "function").is_string()) {
      error = "events: expected {\"time\": seconds, \"function\": name}";
      return nullptr;
    }
    clip->events.push_back({ej["time"].get<float>(), ej["function"].get<std::string>()});
  }
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::filesystem::path& file, Resources&) {
  auto text = Resources::ReadFile(file);
  std::string error = "cannot read the file";
  std::shared_ptr<AnimationClip> clip = text ? Parse(*text, file.stem().string(), error) : nullptr;
  if (!clip) Log::Error("AnimationClip \"" + file.string() + "\": " + error);
  return clip;
}

// ---------------------------------------------------------------- binding

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root)
    : clip_(std::move(clip)), root_(&root) {
  if (!clip_) return;
  targets_.reserve(clip_->curves.size());
  for (const AnimationCurve& c : clip_->curves) {
    SceneObject* target = c.path.empty() ? &root : root.FindChild(c.path);
    if (!target)
      Log::Warning("AnimationClip \"" + clip_->name + "\": no object \"" + c.path + "\" below '" + root.Path() +
                   "'; that curve moves nothing");
    targets_.emplace_back(target);
  }
}

void ClipBinding::Sample(float time) const {
  if (!clip_) return;
  const float length = clip_->length;
  float t = std::max(time, 0.0f);
  if (clip_->loop && length > 0.0f) t = std::fmod(t, length);
  else t = std::min(t, length);
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    SceneObject* target = targets_[i].get();
    if (!target) continue;
    const AnimationCurve& c = clip_->curves[i];
    Transform& tr = target->transform();
    switch (c.property) {
      case AnimatedProperty::Position: tr.localPosition = c.Evaluate(t); break;
      case AnimatedProperty::Scale: tr.localScale = c.Evaluate(t); break;
      case AnimatedProperty::Rotation: {
        std::size_t k = 0;
        float f = 0.0f;
        Segment(c.keys, t, k, f);
        const bool made = c.rotations.size() == c.keys.size();
        auto at = [&](std::size_t key) { return made ? c.rotations[key] : EulerDegrees(c.keys[key].value); };
        const quat a = at(k);
        tr.localRotation = f <= 0.0f ? a : Slerp(a, at(k + 1), f);
        break;
      }
    }
  }
}

void ClipBinding::FireEvents(float from, float to) const {
  if (!clip_ || clip_->events.empty() || !(to > from)) return;
  auto fire = [&](float lo, float hi, bool includeLo) {
    for (const AnimationEvent& e : clip_->events) {
      if (e.time > hi) break;
      if (e.time < lo || (e.time == lo && !includeLo)) continue;
      SceneObject* root = root_.get();
      if (!root) return;
      // Receivers may add or remove behaviours: index loop, checked each time.
      for (std::size_t b = 0; b < root->BehaviourCount(); ++b) {
        Behaviour* behaviour = root->BehaviourAt(b);
        if (behaviour->isDestroyed()) continue;
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(behaviour)) r->OnAnimationEvent(e.function);
        if (!root_.get()) return;
      }
    }
  };
  const float length = clip_->length;
  // An event at 0 fires when the clip starts.
  const bool fromStart = from <= 0.0f;
  if (!clip_->loop || length <= 0.0f) {
    fire(from, to, fromStart);
    return;
  }
  if (to - from >= length) {  // a whole lap or more in one step: each event once
    fire(0.0f, length, true);
    return;
  }
  const float a = std::fmod(std::max(from, 0.0f), length);
  const float b = a + (to - std::max(from, 0.0f));
  if (b <= length) {
    fire(a, b, fromStart);
  } else {
    fire(a, length, fromStart);
    fire(0.0f, b - length, true);
  }
}

}  // namespace engine
