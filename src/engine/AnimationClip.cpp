/*
 * Reads keyframe animation clips from JSON text, samples their curves onto scene objects and fires
 * their timed events. Parse first tries a streaming reader that fills the clip as tokens arrive;
 * if that stops, it parses the text again as a document, which either yields the clip or says what
 * is wrong. Both ways end in Finish, whose time order the key search and the event loop depend on.
 * ClipBinding looks up one target per curve when it is built. After that, Sample writes the pose
 * for a time, and FireEvents reports what lies between two times.
 */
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
  // Needs at least one key, in time order. Before the first key and from the last one on, the
  // weight is 0, which tells callers to use keys[i] alone and not to read keys[i + 1].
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
  // upper_bound finds the first key later than time, so the one before it starts the segment. With
  // keys at 0, 1 and 3 and time 1.5 it finds index 2, giving i = 1 and f = 0.5 / 2 = 0.25.
  i = static_cast<std::size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
}

// The member `key` of an object, or a shared null when it has none: read in
// place, never copied (a clip's curves hold thousands of keys).
const json& Member(const json& object, const char* key) {
  // Static, so the returned reference outlives the call. A null is no number, string or list, so a
  // caller's type check also catches a member that is absent.
  static const json none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

bool ReadVec3(const json& n, vec3& v) {
  if (!n.is_array() || n.size() != 3) return false;
  // All three elements are checked before v is written, so a failed read leaves v as it was.
  for (const auto& e : n)
    if (!e.is_number()) return false;
  v = {n[0].get<float>(), n[1].get<float>(), n[2].get<float>()};
  return true;
}

// What a read clip's curves and events get once all is read: keys and
// events in time order, rotation keys turned into rotations.
void Finish(AnimationCurve& curve) {
  // Stable, so keys with equal times keep their order in the text. That makes a jump possible:
  // with keys at 0, 1 (A), 1 (B) and 2, times just below 1 blend towards A, and time 1 itself
  // gives B.
  std::stable_sort(curve.keys.begin(), curve.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Must follow the sort, because rotations[i] belongs to keys[i]. It appends, so a curve may pass
  // through here only once.
  if (curve.property == AnimatedProperty::Rotation)
    for (const Keyframe& key : curve.keys) curve.rotations.push_back(EulerDegrees(key.value));
}

void Finish(std::vector<AnimationEvent>& events) {
  // FireEvents stops at the first event past its range, so an unsorted list would lose events.
  // Events with equal times fire in the order of the text.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Reads a well-formed clip straight from its text, without building the
// JSON document (a figure's clips hold thousands of keys, each an object and
// a list). Anything it does not expect, a fault or a name given twice, stops
// it: the document reader then reads the text and names what is wrong.
class ClipReader : public nlohmann::json_sax<json> {
 public:
  explicit ClipReader(AnimationClip& clip) : clip_(clip) {}

  bool null() override { return Scalar(); }
  bool boolean(bool value) override {
    if (Top().kind == Kind::Clip && Top().field == Field::Loop) {
      clip_.loop = value;
      return Done();
    }
    return Scalar();
  }
  // Whole numbers take the same path as fractions, so a time may be written 1 or 1.0.
  bool number_integer(number_integer_t value) override { return Number(static_cast<float>(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(static_cast<float>(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Number(static_cast<float>(value)); }
  bool string(string_t& value) override {
    Frame& f = Top();
    if (f.kind == Kind::Curve && f.field == Field::Path) {
      curve().path = std::move(value);
      return Done();
    }
    if (f.kind == Kind::Curve && f.field == Field::Property) {
      if (value == "position") curve().property = AnimatedProperty::Position;
      else if (value == "rotation") curve().property = AnimatedProperty::Rotation;
      else if (value == "scale") curve().property = AnimatedProperty::Scale;
      else return false;
      return Done();
    }
    if (f.kind == Kind::Event && f.field == Field::Function) {
      clip_.events.back().function = std::move(value);
      return Done();
    }
    return Scalar();
  }
  bool binary(binary_t&) override { return false; }

  // A new curve, key or event is appended before its frame is pushed, so the members that follow
  // are written in place through back(). An object in a known member that wants something else,
  // such as "length": {}, is refused; under an unread name it is skipped.
  bool start_object(std::size_t) override {
    Frame& f = Top();
    if (f.kind == Kind::Skip) return Nest();
    if (f.kind == Kind::Document) return Push(Kind::Clip);
    if (f.kind == Kind::Curves) {
      clip_.curves.emplace_back();
      return Push(Kind::Curve);
    }
    if (f.kind == Kind::Keys) {
      curve().keys.emplace_back();
      return Push(Kind::Key);
    }
    if (f.kind == Kind::Events) {
      clip_.events.emplace_back();
      return Push(Kind::Event);
    }
    return f.field == Field::Other && Push(Kind::Skip);
  }
  bool key(string_t& name) override {
    Frame& f = Top();
    if (f.kind == Kind::Skip) return true;
    f.field = FieldNamed(f.kind, name);
    // Unread names are not tracked, so they may repeat without stopping the reader.
    if (f.field == Field::Other) return true;
    const unsigned bit = 1u << static_cast<unsigned>(f.field);
    if (f.seen & bit) return false;  // given twice
    f.seen |= bit;
    return true;
  }
  bool end_object() override {
    // A copy, because pop_back destroys the frame while its seen bits are still needed.
    const Frame f = Top();
    if (f.kind == Kind::Skip) return Unnest();
    stack_.pop_back();
    auto has = [&f](Field field) { return (f.seen & (1u << static_cast<unsigned>(field))) != 0; };
    // path may be left out, which means the root object. An empty key list is refused because
    // Segment reads the first and last key.
    if (f.kind == Kind::Curve && (!has(Field::Property) || !has(Field::Keys) || curve().keys.empty())) return false;
    if (f.kind == Kind::Key && (!has(Field::Time) || !has(Field::Value))) return false;
    if (f.kind == Kind::Event && (!has(Field::Time) || !has(Field::Function))) return false;
    if (f.kind == Kind::Curve) Finish(curve());
    // No member of the clip itself is required; what is absent keeps its default.
    if (f.kind == Kind::Clip) return read_ = true;
    return Done();
  }
  bool start_array(std::size_t) override {
    Frame& f = Top();
    if (f.kind == Kind::Skip) return Nest();
    if (f.kind == Kind::Clip && f.field == Field::Curves) return Push(Kind::Curves);
    if (f.kind == Kind::Clip && f.field == Field::Events) return Push(Kind::Events);
    if (f.kind == Kind::Curve && f.field == Field::Keys) return Push(Kind::Keys);
    if (f.kind == Kind::Key && f.field == Field::Value) return Push(Kind::Value);
    // A list under an unread name is skipped whole. Any other list here is out of place, including
    // one at the top of the text.
    return f.field == Field::Other && f.kind != Kind::Curves && f.kind != Kind::Keys && f.kind != Kind::Events &&
           f.kind != Kind::Value && Push(Kind::Skip);
  }
  bool end_array() override {
    const Frame f = Top();
    if (f.kind == Kind::Skip) return Unnest();
    stack_.pop_back();
    // Catches lists that are too short; Number already refuses a fourth element.
    if (f.kind == Kind::Value && f.count != 3) return false;
    return Done();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  bool Finished() const { return read_; }  // the clip's object was read whole

 private:
  enum class Kind { Document, Clip, Curves, Curve, Keys, Key, Value, Events, Event, Skip };
  enum class Field { None, Length, Loop, Curves, Events, Path, Property, Keys, Time, Value, Function, Other };
  // One frame per open object or list, except that a skipped value uses a single frame for
  // everything nested in it.
  struct Frame {
    Kind kind;
    Field field = Field::None;  // the member whose value comes next (objects)
    unsigned seen = 0;          // the members met so far, one bit each
    int count = 0;              // numbers in a value list; the depth of a skipped value
  };

  // Names count only within their own kind of object: "time" is read in a key or an event, but in
  // a clip it is Other and its value is skipped.
  static Field FieldNamed(Kind kind, std::string_view name) {
    switch (kind) {
      case Kind::Clip:
        if (name == "length") return Field::Length;
        if (name == "loop") return Field::Loop;
        if (name == "curves") return Field::Curves;
        if (name == "events") return Field::Events;
        break;
      case Kind::Curve:
        if (name == "path") return Field::Path;
        if (name == "property") return Field::Property;
        if (name == "keys") return Field::Keys;
        break;
      case Kind::Key:
        if (name == "time") return Field::Time;
        if (name == "value") return Field::Value;
        break;
      case Kind::Event:
        if (name == "time") return Field::Time;
        if (name == "function") return Field::Function;
        break;
      default: break;
    }
    return Field::Other;
  }

  // The Document frame at the bottom stays on the stack, so there is a top even after the clip
  // closes. The reference is good only until the next push or pop.
  Frame& Top() { return stack_.back(); }
  AnimationCurve& curve() { return clip_.curves.back(); }
  bool Push(Kind kind) {
    stack_.push_back({kind});
    // Counts the bracket that opened the skipped value. For {"a": [1]} the depth goes 1, 2, 1, 0,
    // and at 0 Unnest pops the frame and the enclosing object goes on.
    if (kind == Kind::Skip) stack_.back().count = 1;
    return true;
  }
  bool Nest() {
    ++Top().count;
    return true;
  }
  bool Unnest() {
    if (--Top().count == 0) {
      stack_.pop_back();
      return Done();
    }
    return true;
  }
  // A member's value is complete: the object waits for its next name.
  bool Done() {
    Top().field = Field::None;
    return true;
  }
  // A plain value: only where any value may stand (a member not read).
  bool Scalar() {
    Frame& f = Top();
    if (f.kind == Kind::Skip) return true;
    return f.field == Field::Other && (f.kind == Kind::Clip || f.kind == Kind::Curve || f.kind == Kind::Key ||
                                       f.kind == Kind::Event) &&
           Done();
  }
  // A number that fits no member being read falls through to Scalar, which accepts it under an
  // unread name or inside a skipped value and otherwise stops the reader, as for "loop": 1.
  bool Number(float value) {
    Frame& f = Top();
    switch (f.kind) {
      case Kind::Clip:
        if (f.field != Field::Length) break;
        if (value < 0.0f) return false;
        clip_.length = value;
        return Done();
      case Kind::Key:
        if (f.field != Field::Time) break;
        curve().keys.back().time = value;
        return Done();
      case Kind::Value:
        // Keeps the index within the three components of the vector.
        if (f.count == 3) return false;
        curve().keys.back().value[f.count++] = value;
        // No Done here: the list stays open until end_array has checked its count.
        return true;
      case Kind::Event:
        if (f.field != Field::Time) break;
        clip_.events.back().time = value;
        return Done();
      default: break;
    }
    return Scalar();
  }

  AnimationClip& clip_;
  std::vector<Frame> stack_{Frame{Kind::Document}};
  bool read_ = false;
};

}  // namespace

vec3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return vec3(0.0f);
  std::size_t i = 0;
  float f = 0.0f;
  Segment(keys, time, i, f);
  // At the ends keys[i + 1] may not exist, so it is read only when the weight is above 0. Between
  // (0, 0, 0) at 0 and (4, 0, 0) at 2, time 0.5 has weight 0.25 and gives (1, 0, 0).
  if (f <= 0.0f) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name, std::string& error) {
  {
    // The reader fills a clip of its own, so a half-read one is dropped when it stops. name is
    // moved only on success, as the document path still needs it.
    auto clip = std::make_shared<AnimationClip>();
    ClipReader reader(*clip);
    if (json::sax_parse(text, &reader) && reader.Finished()) {
      clip->name = std::move(name);
      Finish(clip->events);
      return clip;
    }
  }
  // With exceptions off, malformed text comes back as a discarded value. A repeated member, which
  // stops the streaming reader, is accepted here and its last value counts.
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
  // Both choices are const lvalues, so this binds to the list without copying it. The contains
  // test comes first because the const operator[] requires the key to exist.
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
    Finish(curve);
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
  Finish(clip->events);
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::filesystem::path& file, Resources&) {
  auto text = Resources::ReadFile(file);
  // Stands as the message when there is no text; Parse replaces it when the content is at fault.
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
    // Pushed even when null, so that targets_[i] stays paired with curves[i].
    targets_.emplace_back(target);
  }
}

void ClipBinding::Sample(float time) const {
  if (!clip_) return;
  const float length = clip_->length;
  float t = std::max(time, 0.0f);
  // A looping clip wraps: with length 2, time 5 samples 1, and time 2 samples 0 again. Otherwise
  // the pose holds at length. The test for a positive length keeps fmod from dividing by zero.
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
        // Curves that went through Finish have one ready rotation per key. For others the Euler
        // angles are converted here, at each sample.
        const bool made = c.rotations.size() == c.keys.size();
        auto at = [&](std::size_t key) { return made ? c.rotations[key] : EulerDegrees(c.keys[key].value); };
        const quat a = at(k);
        // Rotations are blended as quaternions along the arc, not through Evaluate, which would
        // blend the three angles separately.
        tr.localRotation = f <= 0.0f ? a : Slerp(a, at(k + 1), f);
        break;
      }
    }
  }
}

// Covers the times after from, up to and including to. Consecutive steps such as 0.1 to 0.2 and
// 0.2 to 0.3 therefore fire an event at 0.2 once, provided each step starts where the last one
// ended.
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
        // A receiver may have destroyed the root, so it is looked up again before the next
        // behaviour is touched.
        if (!root_.get()) return;
      }
    }
  };
  const float length = clip_->length;
  // An event at 0 fires when the clip starts.
  const bool fromStart = from <= 0.0f;
  if (!clip_->loop || length <= 0.0f) {
    // The range is not cut at length, so in a clip that does not loop, events placed after its
    // length still fire once to passes them.
    fire(from, to, fromStart);
    return;
  }
  if (to - from >= length) {  // a whole lap or more in one step: each event once
    // They fire in clip order from 0, wherever the step began. With length 2, a step from 1.5 to 6
    // fires each event up to 2 a single time.
    fire(0.0f, length, true);
    return;
  }
  // Moves the step into one lap. It is shorter than length here, so b stays below twice the length
  // and at most one wrap is needed.
  const float a = std::fmod(std::max(from, 0.0f), length);
  const float b = a + (to - std::max(from, 0.0f));
  if (b <= length) {
    fire(a, b, fromStart);
  } else {
    fire(a, length, fromStart);
    // The step crossed the end, so the rest counts from 0 and includes it. With length 2, a step
    // from 1.75 to 2.25 fires the events after 1.75 up to 2, then those from 0 to 0.25.
    fire(0.0f, b - length, true);
  }
}

}  // namespace engine
