/*
 * Turns the text of a scene file into live objects in two passes: the first makes objects and
 * behaviours from the JSON, and the second fills the behaviours' fields, so a reference may name
 * an object listed later. Context carries the names, file and lookups both passes share, and
 * JsonFields is the reader each behaviour declares its fields to. A fault travels as a thrown
 * LoadError until Load or a template's build function turns it into an error message. Load builds
 * the new scene beside the old one, tries out its templates, and only then destroys the old
 * objects.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Fields.h"
#include "engine/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Thrown by Context::Fail with the finished message. It does not derive from std::exception, so
// only a handler naming this type catches it: one in Load, one in the template build function.
struct LoadError {
  std::string message;
};

// Extends a JSON path by one step for fault messages: "/objects" with index 3 gives "/objects/3",
// and that with "name" gives "/objects/3/name".
std::string Child(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// JSON nesting (objects and lists) a scene file may have. The game's scenes
// use about a dozen; the builder recurses once per level, so a bound keeps
// a hostile file from running it out of stack.
constexpr std::size_t kMaxNesting = 128;

// The JSON path of the first value nested deeper than kMaxNesting, shortened
// in its middle; empty when the document is shallow enough. Walks with a
// stack of its own, so no depth can overflow it.
// True when some value lies deeper than kMaxNesting: the quick walk every
// load makes, without the keys TooDeep keeps for its message.
bool AnyTooDeep(const json& doc) {
  std::vector<std::pair<const json*, std::size_t>> todo{{&doc, 0}};
  while (!todo.empty()) {
    const auto [node, depth] = todo.back();
    todo.pop_back();
    if (!node->is_structured()) continue;
    // The document itself has depth 0, so 128 nested lists pass (the innermost has depth 127) and
    // a 129th, at depth 128, is refused. Plain values are not counted, however deep they lie.
    if (depth >= kMaxNesting) return true;
    for (const json& child : *node)
      if (child.is_structured()) todo.emplace_back(&child, depth + 1);
  }
  return false;
}

std::string TooDeep(const json& doc) {
  // The walk below stores a key string for every value, so it runs only for a document already
  // known to be refused.
  if (!AnyTooDeep(doc)) return {};
  struct Step {
    const json* node;
    std::size_t depth;
    std::string key;  // this value's key or index in its parent
    // Index into `steps`, not a pointer, because the vector moves its elements as it grows.
    std::size_t parent;
  };
  std::vector<Step> steps{{&doc, 0, "", 0}};
  std::vector<std::size_t> todo{0};
  while (!todo.empty()) {
    const std::size_t i = todo.back();
    todo.pop_back();
    // A copy on purpose: the push_back calls below may reallocate `steps`, and a reference into it
    // would then dangle.
    const Step step = steps[i];
    if (!step.node->is_structured()) continue;
    if (step.depth >= kMaxNesting) {
      std::vector<std::string> keys;  // from the top down
      // Climbs from the offending value to the document, which is step 0 and has no key of its
      // own. Each key goes in at the front because the climb meets them from the bottom up.
      for (std::size_t at = i; at != 0; at = steps[at].parent) keys.insert(keys.begin(), steps[at].key);
      // Keeps four keys from each end. A chain of nested children would read
      // "/objects/0/children/0/.../children/0/children/0", with 120 of its 128 keys cut out.
      if (keys.size() > 9) {
        keys.erase(keys.begin() + 4, keys.end() - 4);
        keys.insert(keys.begin() + 4, "...");
      }
      std::string path;
      for (const std::string& k : keys) path += "/" + k;
      return path;
    }
    if (step.node->is_object()) {
      for (auto it = step.node->begin(); it != step.node->end(); ++it) {
        steps.push_back({&*it, step.depth + 1, it.key(), i});
        todo.push_back(steps.size() - 1);
      }
    } else {
      for (std::size_t k = 0; k < step.node->size(); ++k) {
        steps.push_back({&(*step.node)[k], step.depth + 1, std::to_string(k), i});
        todo.push_back(steps.size() - 1);
      }
    }
  }
  return {};
}

// One scene file (or one template copy) being built.
struct Context {
  // Context is filled by position in Load and in MakeTemplate, so adding or reordering members
  // means changing both initialisers.
  World& world;
  std::string file;
  bool loadingScene = false;                // absolute paths search the new scene (and kept objects)
  std::vector<SceneObject*> newRoots;       // the scene's own top-level objects
  const std::vector<std::shared_ptr<const Template>>* templates = nullptr;  // the scene's templates
  std::unordered_map<std::string_view, SceneObject*> newTopByName;  // the first new root of each name
  std::unordered_map<std::string, std::string> onePerScene;         // type -> JSON path of its behaviour

  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const {
    // An empty path stands for the whole document and is shown as "/". The function never returns,
    // so callers use a value straight after the check that would have failed.
    throw LoadError{file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + what};
  }

  SceneObject* FindTop(std::string_view name) const {
    // New top-level objects win over kept ones of the same name. The map is filled only after
    // every object is built, so lookups belong to the binding pass.
    if (loadingScene) {
      if (auto it = newTopByName.find(name); it != newTopByName.end()) return it->second;
    }
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
      SceneObject* r = world.Root(i);
      if (r->isDestroyed() || r->name() != name) continue;
      // During a load the old scene's objects are still in the world. They are about to be
      // destroyed, so a new reference must not land on them; only those kept across loads qualify.
      if (loadingScene && !r->keptAcrossLoads()) continue;
      return r;
    }
    return nullptr;
  }

  SceneObject* Resolve(std::string_view path, SceneObject* relativeRoot) const {
    // Only a template copy has a relative root. In a scene each path starts at the top and the
    // leading '/' is optional: "Cameras/StartCam" finds the top object "Cameras", then asks it for
    // "StartCam". Without a match the result is null, which the caller reports.
    if (relativeRoot && !path.starts_with('/')) {
      if (path == ".") return relativeRoot;
      return relativeRoot->FindChild(path);
    }
    if (path.starts_with('/')) path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    SceneObject* top = FindTop(path.substr(0, slash));
    if (!top || slash == std::string_view::npos) return top;
    return top->FindChild(path.substr(slash + 1));
  }

  std::shared_ptr<const Template> FindTemplate(std::string_view name) const {
    // The scene's own templates come first and hide the world's of the same name. A template copy
    // has no such list and goes straight to the world.
    if (templates)
      for (const auto& t : *templates)
        if (t->name() == name) return t;
    return world.FindTemplate(name);
  }
};

struct Binding {
  // Holds plain pointers: the behaviour must stay on its object and the JSON must stay unchanged
  // in memory until BindAll has run.
  Behaviour* behaviour;
  const json* node;
  std::string path;
  SceneObject* relativeRoot;  // the template copy's root, or none in a scene
};

float ToFloat(const Context& ctx, const json& n, const std::string& path) {
  if (!n.is_number()) ctx.Fail(path, "expected a number");
  const double d = n.get<double>();
  // Checked as a double before narrowing, since converting a value beyond float's range is
  // undefined. 1e39 is a valid double but is refused here.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) ctx.Fail(path, "number out of range");
  return static_cast<float>(d);
}

template <int N>
glm::vec<N, float> ToVec(const Context& ctx, const json& n, const std::string& path) {
  if (!n.is_array() || n.size() != N) ctx.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v(0.0f);
  for (int i = 0; i < N; ++i) v[i] = ToFloat(ctx, n[static_cast<std::size_t>(i)], Child(path, static_cast<std::size_t>(i)));
  return v;
}

Color ToColor(const Context& ctx, const json& n, const std::string& path) {
  if (n.is_string()) {
    const std::string s = n.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // Reads two hex digits per channel: `i` runs 0, 2, 4 for "#rrggbb" and on to 6 for
      // "#rrggbbaa". "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha left at 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s.data() + 1 + i, s.data() + 3 + i, value, 16);
        // from_chars stops without an error at the first character that is no hex digit, so
        // "#fg0000" would read as 15 for red. Requiring the end to lie past both digits refuses
        // it.
        ok = ok && ec == std::errc() && end == s.data() + 3 + i;
        c[i / 2] = static_cast<float>(value) / 255.0f;
      }
      if (ok) return {c[0], c[1], c[2], c[3]};
    }
    ctx.Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  }
  if (!n.is_array() || (n.size() != 3 && n.size() != 4)) ctx.Fail(path, "expected a colour [r, g, b] or [r, g, b, a]");
  Color c;
  c.r = ToFloat(ctx, n[0], Child(path, std::size_t{0}));
  c.g = ToFloat(ctx, n[1], Child(path, 1));
  c.b = ToFloat(ctx, n[2], Child(path, 2));
  // With three numbers, alpha keeps the value a default-made Color has. Unlike the hex form, the
  // numbers here are not limited to 0 to 1.
  if (n.size() == 4) c.a = ToFloat(ctx, n[3], Child(path, 3));
  return c;
}

void CheckKeys(const Context& ctx, const json& node, const std::string& path,
               std::initializer_list<std::string_view> allowed, const std::vector<std::string>& visited,
               std::string_view owner) {
  // A key passes if it is in the fixed list or was looked up while reading, so a misspelt optional
  // field is reported rather than silently left at its default.
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    if (std::find(visited.begin(), visited.end(), key) != visited.end()) continue;
    ctx.Fail(Child(path, key), "unknown field \"" + key + "\"" + (owner.empty() ? "" : " of " + std::string(owner)));
  }
}

// Reads a behaviour's declared fields from its JSON node.
class JsonFields final : public Fields {
 public:
  JsonFields(const Context& ctx, SceneObject* relativeRoot) : ctx_(ctx), relativeRoot_(relativeRoot) {}

  void Bind(Behaviour& b, const json& node, const std::string& path) {
    // The behaviour's own frame is not marked as a record, because its keys are checked here
    // instead, where "type" and "enabled" must also be allowed: BuildObject has read those two
    // already.
    stack_.push_back({&node, path, {}, false});
    // The behaviour asks for its fields one by one, and each request notes the key as visited. Its
    // Enter and Leave calls must balance, or the check below would look at the wrong frame.
    b.DeclareFields(*this);
    CheckKeys(ctx_, node, path, {"type", "enabled"}, stack_.back().visited, b.TypeName());
    stack_.pop_back();
  }

  bool Field(std::string_view name, bool& v) override {
    // All readers follow this pattern: an absent field returns false and leaves `v` as it was, so
    // the behaviour's default stays; a value of the wrong kind throws.
    return Read(name, [&](const json& n, const std::string& p) {
      if (!n.is_boolean()) ctx_.Fail(p, "expected true or false");
      v = n.get<bool>();
    });
  }
  bool Field(std::string_view name, std::int32_t& v) override {
    return Read(name, [&](const json& n, const std::string& p) {
      // A number written with a fraction or exponent arrives as a float, so 3.0 and 3e2 are
      // accepted as 3 and 300 while 3.5 is refused.
      if (n.is_number_float()) {
        const double d = n.get<double>();
        if (d != std::floor(d)) ctx_.Fail(p, "expected a whole number");
      } else if (!n.is_number()) {
        ctx_.Fail(p, "expected a whole number");
      }
      const double d = n.get<double>();
      // The comparison is made in double, which holds every 32-bit integer exactly, so 2147483647
      // passes and 2147483648 is refused before the cast could go out of range.
      if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        ctx_.Fail(p, "whole number out of range");
      v = static_cast<std::int32_t>(d);
    });
  }
  bool Field(std::string_view name, float& v) override {
    return Read(name, [&](const json& n, const std::string& p) { v = ToFloat(ctx_, n, p); });
  }
  bool Field(std::string_view name, double& v) override {
    return Read(name, [&](const json& n, const std::string& p) {
      if (!n.is_number()) ctx_.Fail(p, "expected a number");
      v = n.get<double>();
    });
  }
  bool Field(std::string_view name, std::string& v) override {
    return Read(name, [&](const json& n, const std::string& p) {
      if (!n.is_string()) ctx_.Fail(p, "expected a string");
      v = n.get<std::string>();
    });
  }
  bool Field(std::string_view name, vec2& v) override {
    return Read(name, [&](const json& n, const std::string& p) { v = ToVec<2>(ctx_, n, p); });
  }
  bool Field(std::string_view name, vec3& v) override {
    return Read(name, [&](const json& n, const std::string& p) { v = ToVec<3>(ctx_, n, p); });
  }
  bool Field(std::string_view name, vec4& v) override {
    return Read(name, [&](const json& n, const std::string& p) { v = ToVec<4>(ctx_, n, p); });
  }
  bool Field(std::string_view name, quat& v) override {
    // The file gives three angles in degrees, not the four parts of a quaternion.
    return Read(name, [&](const json& n, const std::string& p) { v = EulerDegrees(ToVec<3>(ctx_, n, p)); });
  }
  bool Field(std::string_view name, Color& v) override {
    return Read(name, [&](const json& n, const std::string& p) { v = ToColor(ctx_, n, p); });
  }
  bool Field(std::string_view name, Ref<SceneObject>& v) override {
    return Read(name, [&](const json& n, const std::string& p) {
      // An explicit null clears the reference, whereas leaving the field out keeps its default. A
      // path that finds nothing is a fault, not a null.
      if (n.is_null()) {
        v = nullptr;
        return;
      }
      if (!n.is_string()) ctx_.Fail(p, "expected an object path");
      const std::string path = n.get<std::string>();
      SceneObject* target = ctx_.Resolve(path, relativeRoot_);
      if (!target) ctx_.Fail(p, "no object at the path \"" + path + "\"");
      v = target;
    });
  }
  bool Field(std::string_view name, std::shared_ptr<const Template>& v) override {
    return Read(name, [&](const json& n, const std::string& p) {
      if (n.is_null()) {
        v = nullptr;
        return;
      }
      if (!n.is_string()) ctx_.Fail(p, "expected a template name");
      v = ctx_.FindTemplate(n.get<std::string>());
      if (!v) ctx_.Fail(p, "no template named \"" + n.get<std::string>() + "\"");
    });
  }
  bool ResourcePath(std::string_view name, std::string& path) override {
    return Read(name, [&](const json& n, const std::string& p) {
      if (n.is_null()) {
        path.clear();
        return;
      }
      if (!n.is_string()) ctx_.Fail(p, "expected a resource path");
      path = n.get<std::string>();
      if (!Resources::IsSafePath(path)) ctx_.Fail(p, "the resource path \"" + path + "\" leaves the data folder");
    });
  }
  Resources& resources() override { return ctx_.world.resources(); }

  // Opens a list and reports its length. A frame is pushed only when the result is true, so the
  // caller must call Leave in that case alone.
  bool EnterList(std::string_view name, std::size_t& count) override {
    std::string p;
    const json* n = Lookup(name, p);
    if (!n) return false;
    if (!n->is_array()) ctx_.Fail(p, "expected a list");
    count = n->size();
    stack_.push_back({n, p, {}, false});
    return true;
  }
  void EnterElement(std::size_t index) override {
    const Frame& list = stack_.back();
    // `index` must be below the count EnterList gave, as a const JSON list does not check it. The
    // new frame is complete before push_back may move the stack; `list` must not be used after
    // that.
    stack_.push_back({&(*list.node)[index], Child(list.path, index), {}, false});
  }
  bool EnterRecord(std::string_view name) override {
    std::string p;
    const json* n = Lookup(name, p);
    if (!n) return false;
    if (!n->is_object()) ctx_.Fail(p, "expected an object of fields");
    stack_.push_back({n, p, {}, true});
    return true;
  }
  void Leave() override {
    const Frame& f = stack_.back();
    // Only now are all the record's fields known to have been asked for, so unknown keys can be
    // told apart. Frames for lists and their elements carry no such check.
    if (f.record) CheckKeys(ctx_, *f.node, f.path, {}, f.visited, {});
    stack_.pop_back();
  }
  void Fail(std::string_view name, std::string_view message) override {
    // Lets a behaviour refuse a value by its own rules. It throws like the other faults, so
    // DeclareFields does not continue past it; an empty name blames the current value itself.
    const Frame& f = stack_.back();
    ctx_.Fail(name.empty() ? f.path : Child(f.path, name), std::string(message));
  }
  void Warn(std::string_view name, std::string_view message) override {
    const Frame& f = stack_.back();
    Log::Warning(ctx_.file + ": " + (name.empty() ? f.path : Child(f.path, name)) + ": " + std::string(message));
  }

 private:
  // One level of the JSON being read. The bottom frame is the behaviour, with lists, elements and
  // records stacked above it.
  struct Frame {
    const json* node;
    std::string path;
    std::vector<std::string> visited;
    bool record = false;  // an object of fields: its keys must all be known
  };

  const json* Lookup(std::string_view name, std::string& path) {
    Frame& f = stack_.back();
    // An empty name means the current value itself. That is how a list of plain numbers is read:
    // enter element 2, then ask for the field "".
    if (name.empty()) {
      path = f.path;
      return f.node;
    }
    if (!f.node->is_object()) ctx_.Fail(f.path, "expected an object of fields");
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Noted before the value is read. An absent key is not noted, which is harmless since
    // CheckKeys looks only at keys that exist.
    f.visited.emplace_back(name);
    path = Child(f.path, name);
    return &*it;
  }

  template <class F>
  bool Read(std::string_view name, F&& read) {
    std::string p;
    const json* n = Lookup(name, p);
    if (!n) return false;
    read(*n, p);
    return true;
  }

  const Context& ctx_;
  SceneObject* relativeRoot_;
  std::vector<Frame> stack_;
};

// Makes the object (or fills `existing`), its behaviours and children, and
// notes the field bindings to make once every object exists.
SceneObject& BuildObject(Context& ctx, const json& desc, const std::string& path, SceneObject* parent,
                         SceneObject* existing, SceneObject* relativeRoot, std::vector<Binding>& bindings) {
  if (!desc.is_object()) ctx.Fail(path, "expected an object description");
  CheckKeys(ctx, desc, path,
            {"name", "active", "tag", "layer", "position", "rotation", "scale", "keepAcrossLoads", "behaviours",
             "children"},
            {}, {});
  auto name = desc.find("name");
  if (name == desc.end() || !name->is_string()) ctx.Fail(Child(path, "name"), "every object needs a name (a string)");
  // A template copy fills the object its caller already made, so that object is renamed instead of
  // created. Everything else, including a template's children, is new.
  SceneObject& o = existing ? *existing : ctx.world.CreateObject(name->get<std::string>(), parent);
  if (!existing && !parent) ctx.newRoots.push_back(&o);  // noted at once, so a later fault can undo it
  if (existing) o.SetName(name->get<std::string>());

  if (auto it = desc.find("tag"); it != desc.end()) {
    if (!it->is_string()) ctx.Fail(Child(path, "tag"), "expected a string");
    o.SetTag(it->get<std::string>());
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    if (!it->is_string()) ctx.Fail(Child(path, "layer"), "expected a layer name");
    o.SetLayer(ctx.world.LayerIndex(it->get<std::string>()));
  }
  if (auto it = desc.find("position"); it != desc.end()) o.transform().localPosition = ToVec<3>(ctx, *it, Child(path, "position"));
  if (auto it = desc.find("rotation"); it != desc.end())
    o.transform().localRotation = EulerDegrees(ToVec<3>(ctx, *it, Child(path, "rotation")));
  if (auto it = desc.find("scale"); it != desc.end()) {
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    o.transform().localScale = it->is_number() ? vec3(ToFloat(ctx, *it, Child(path, "scale")))
                                               : ToVec<3>(ctx, *it, Child(path, "scale"));
  }
  if (auto it = desc.find("keepAcrossLoads"); it != desc.end()) {
    if (!it->is_boolean()) ctx.Fail(Child(path, "keepAcrossLoads"), "expected true or false");
    if (it->get<bool>()) ctx.world.KeepAcrossLoads(o);
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (!it->is_boolean()) ctx.Fail(Child(path, "active"), "expected true or false");
    o.SetActive(it->get<bool>());
  }

  if (auto it = desc.find("behaviours"); it != desc.end()) {
    const std::string bpath = Child(path, "behaviours");
    if (!it->is_array()) ctx.Fail(bpath, "expected a list of behaviours");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& b = (*it)[i];
      const std::string p = Child(bpath, i);
      if (!b.is_object()) ctx.Fail(p, "expected a behaviour description");
      auto type = b.find("type");
      if (type == b.end() || !type->is_string()) ctx.Fail(Child(p, "type"), "every behaviour needs a type (a string)");
      const std::string& typeName = type->get_ref<const std::string&>();
      auto made = ctx.world.types().Make(typeName);
      if (!made) ctx.Fail(Child(p, "type"), "unknown behaviour type \"" + typeName + "\"");
      // Counted only for objects listed in the scene; copies of templates are not. emplace keeps
      // the first entry, so on a repeat `first` still holds the path the message needs.
      if (ctx.loadingScene && ctx.world.types().IsOnePerScene(typeName)) {
        auto [first, isFirst] = ctx.onePerScene.emplace(typeName, p);
        if (!isFirst)
          ctx.Fail(p, "a second " + typeName + ": a scene has only one (the first is at " + first->second +
                          "); remove one of them");
      }
      if (auto en = b.find("enabled"); en != b.end()) {
        if (!en->is_boolean()) ctx.Fail(Child(p, "enabled"), "expected true or false");
        // Set before the object takes the behaviour, so AddBehaviour already meets it in its final
        // enabled state.
        made->SetEnabled(en->get<bool>());
      }
      Behaviour& added = o.AddBehaviour(std::move(made));
      // Fields wait until all objects exist. The pointers hold because the object owns the
      // behaviour through a unique_ptr and the JSON is not changed after parsing.
      bindings.push_back({&added, &b, p, relativeRoot});
    }
  }
  if (auto it = desc.find("children"); it != desc.end()) {
    const std::string cpath = Child(path, "children");
    if (!it->is_array()) ctx.Fail(cpath, "expected a list of objects");
    for (std::size_t i = 0; i < it->size(); ++i)
      BuildObject(ctx, (*it)[i], Child(cpath, i), &o, nullptr, relativeRoot, bindings);
  }
  return o;
}

void BindAll(const Context& ctx, const std::vector<Binding>& bindings) {
  for (const Binding& b : bindings) {
    // A fresh reader for each behaviour, because the relative root belongs to the binding and the
    // frame stack must start empty.
    JsonFields fields(ctx, b.relativeRoot);
    fields.Bind(*b.behaviour, *b.node, b.path);
  }
}

// Lets the world find `next` by name while it lives, then puts the
// world's own templates back (also when a trial build fails).
class TemplateSwap {
 public:
  using List = std::vector<std::shared_ptr<const Template>>;
  // Exchanges the contents of the two lists. Both must outlive this object, and until it ends each
  // name refers to the other's templates.
  TemplateSwap(List& world, List& next) : world_(world), next_(next) { world_.swap(next_); }
  ~TemplateSwap() { world_.swap(next_); }
  // A copy would swap a second time on destruction and so undo the restoring.
  TemplateSwap(const TemplateSwap&) = delete;
  TemplateSwap& operator=(const TemplateSwap&) = delete;

 private:
  List& world_;
  List& next_;
};

std::shared_ptr<const Template> MakeTemplate(std::string name, std::shared_ptr<const json> desc, std::string file,
                                             std::string path) {
  // The function owns its JSON, file name and path, because copies are made long after Load and
  // its document are gone. Faults in a later copy can still name the place in the scene file.
  return std::make_shared<Template>(std::move(name), [desc, file, path](SceneObject& root, std::string& error) {
    try {
      Context ctx{root.world(), file, false, {}, nullptr, {}, {}};
      std::vector<Binding> bindings;
      // The root serves both as the object to fill and as the start of relative paths. A null
      // parent adds nothing to newRoots, since the root already exists.
      BuildObject(ctx, *desc, path, nullptr, &root, &root, bindings);
      BindAll(ctx, bindings);
      return true;
    } catch (const LoadError& e) {
      // The caller gets false and a message instead of an exception. The half-filled root is left
      // for the caller to discard.
      error = e.message;
      return false;
    }
  });
}

}  // namespace

SceneLoadResult SceneLoader::Load(World& world, std::string_view text, std::string_view fileName) {
  Context ctx{world, std::string(fileName), true, {}, nullptr, {}, {}};
  ctx.loadingScene = true;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // syntax errors, and numbers too large for a double
    return {false, ctx.file + ": not valid JSON: " + e.what()};
  }

  // Must come before templates are copied and objects built, as both recurse with the nesting of
  // the document.
  if (std::string deep = TooDeep(doc); !deep.empty())
    return {false, ctx.file + ": " + deep + ": nested deeper than the " + std::to_string(kMaxNesting) +
                       " levels a scene file may have (objects inside objects, lists inside lists)"};

  std::vector<std::shared_ptr<const Template>> templates;
  // Taken before this build opens, so the fault path can cut the stack of open builds back to it,
  // whichever step failed.
  std::size_t buildDepth = world.pendingCreation_.size();
  world.BeginBuild();
  try {
    if (!doc.is_object()) ctx.Fail("", "a scene file is a JSON object with \"objects\" and \"templates\"");
    CheckKeys(ctx, doc, "", {"objects", "templates"}, {}, {});

    if (auto it = doc.find("templates"); it != doc.end()) {
      if (!it->is_array()) ctx.Fail("/templates", "expected a list of templates");
      for (std::size_t i = 0; i < it->size(); ++i) {
        const json& t = (*it)[i];
        const std::string p = Child(std::string("/templates"), i);
        auto name = t.is_object() ? t.find("name") : t.end();
        if (!t.is_object() || name == t.end() || !name->is_string())
          ctx.Fail(Child(p, "name"), "every template needs a name (a string)");
        for (const auto& other : templates)
          if (other->name() == name->get<std::string>()) ctx.Fail(Child(p, "name"), "a second template with this name");
        // Copies the description, since `doc` ends with this call.
        templates.push_back(MakeTemplate(name->get<std::string>(), std::make_shared<json>(t), ctx.file, p));
      }
    }
    // Valid for the binding pass only: once the trial builds begin, this vector holds the world's
    // previous templates.
    ctx.templates = &templates;

    std::vector<Binding> bindings;
    if (auto it = doc.find("objects"); it != doc.end()) {
      if (!it->is_array()) ctx.Fail("/objects", "expected a list of objects");
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject(ctx, (*it)[i], Child(std::string("/objects"), i), nullptr, nullptr, nullptr, bindings);
    }
    // emplace ignores later duplicates, so a name leads to the first top-level object listed with
    // it. The keys view the objects' own name strings, so no name may change while the map is in
    // use.
    for (SceneObject* r : ctx.newRoots) ctx.newTopByName.emplace(r->name(), r);
    BindAll(ctx, bindings);

    // Build each template once, untouched by creation steps, so that its
    // faults show now rather than when the game first copies it. A template
    // may name another of the same file (a pool and the object it copies),
    // so the trial builds look names up among the new templates.
    const TemplateSwap swap(world.templates_, templates);
    const auto& trials = world.templates_;  // the new ones while `swap` lives
    for (std::size_t i = 0; i < trials.size(); ++i) {
      world.BeginBuild();
      SceneObject& trial = world.CreateObject(trials[i]->name());
      std::string error;
      const bool ok = trials[i]->Build(trial, error);
      // The trial object is not in newRoots, so the handler below would miss it. It goes before
      // `ok` is tested, which covers a failed build as well.
      world.Discard(trial);
      // Drops the trial's entry instead of ending the build, so what it gathered is never run.
      world.pendingCreation_.pop_back();
      if (!ok) throw LoadError{error};
    }
  } catch (const LoadError& e) {
    // By now `swap` has ended, if it was reached, and the world has its own templates back.
    // Discarding the top-level objects takes their children along, since each object owns them.
    for (SceneObject* r : ctx.newRoots) world.Discard(*r);
    world.pendingCreation_.resize(buildDepth);
    world.FlushDestroyed();
    return {false, e.message};
  }

  // The new scene is sound: the old one goes, then the new one comes alive.
  const std::unordered_set<const SceneObject*> fresh(ctx.newRoots.begin(), ctx.newRoots.end());
  std::vector<SceneObject*> old;
  for (std::size_t i = 0; i < world.RootCount(); ++i) {
    SceneObject* r = world.Root(i);
    if (r->isDestroyed() || r->keptAcrossLoads() || fresh.contains(r)) continue;
    old.push_back(r);
  }
  // Destroyed in a second step, so the walk by index above does not depend on what Destroy does to
  // the list.
  for (SceneObject* r : old) world.Destroy(*r);
  // The swap ended with the try block, so `templates` holds the new ones again. They go in before
  // EndBuild, so whatever it starts finds them by name.
  world.templates_ = std::move(templates);
  world.EndBuild();
  return {};
}

SceneLoadResult World::LoadSceneText(std::string_view text, std::string_view fileName) {
  SceneLoadResult result = SceneLoader::Load(*this, text, fileName);
  // The scene is named after its file without folder and extension: "scenes/Board.json" becomes
  // "Board". After a failed load the former name stays.
  if (result.ok) sceneName_ = std::filesystem::path(fileName).stem().string();
  return result;
}

SceneLoadResult World::LoadScene(std::string_view name) {
  // Tested before the name is joined to the data folder, so a refused name never reaches the disk.
  if (!Resources::IsSafePath(name)) return {false, "scene \"" + std::string(name) + "\": not a plain scene name"};
  const std::filesystem::path file = resources_.root() / (std::string(name) + ".json");
  std::error_code ec;
  // Gives a folder with the scene's file name a message of its own. With an error code passed in,
  // a missing file makes this false rather than throwing, and the read below reports it.
  if (std::filesystem::is_directory(file, ec)) return {false, file.string() + ": a directory, not a scene file"};
  auto text = Resources::ReadFile(file);
  if (!text) return {false, file.string() + ": no such scene file"};
  return LoadSceneText(*text, file.string());
}

}  // namespace engine
