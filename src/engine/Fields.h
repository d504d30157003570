#pragma once
// Scene fields. Each behaviour lists the fields a scene file may set in one
// function, DeclareFields(Fields&), by the names the game uses:
//
//   void DeclareFields(engine::Fields& f) override {
//     f.Field("RoundTime_Single", RoundTime_Single);
//     f.Field("Board", Board);          // Ref<DartBoard>: an object path
//     f.Field("Bgm", Bgm);              // shared_ptr<const AudioClip>: a resource path
//     f.Field("playerController", playerController);  // a template name
//   }
//
// A field missing from the file keeps its constructed default. The scene
// loader implements Fields; it reports unknown fields, wrong types and
// dangling references with the file and JSON path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace engine {

class Template;

class Fields {
 public:
  virtual ~Fields() = default;

  // Each returns true when the file set the field. An empty name means the
  // current list element.
  virtual bool Field(std::string_view name, bool& value) = 0;
  virtual bool Field(std::string_view name, std::int32_t& value) = 0;
  virtual bool Field(std::string_view name, float& value) = 0;
  virtual bool Field(std::string_view name, double& value) = 0;
  virtual bool Field(std::string_view name, std::string& value) = 0;
  virtual bool Field(std::string_view name, vec2& value) = 0;
  virtual bool Field(std::string_view name, vec3& value) = 0;
  virtual bool Field(std::string_view name, vec4& value) = 0;
  virtual bool Field(std::string_view name, quat& value) = 0;   // Euler degrees [x, y, z] in files
  virtual bool Field(std::string_view name, Color& value) = 0;  // [r, g, b] or [r, g, b, a], or "#rrggbb[aa]"
  virtual bool Field(std::string_view name, Ref<SceneObject>& value) = 0;  // object path
  virtual bool Field(std::string_view name, std::shared_ptr<const Template>& value) = 0;  // template name

  // A resource path, for resource fields (see the template below).
  virtual bool ResourcePath(std::string_view name, std::string& path) = 0;
  virtual Resources& resources() = 0;

  // Lists and records.
  virtual bool EnterList(std::string_view name, std::size_t& count) = 0;
  virtual void EnterElement(std::size_t index) = 0;
  virtual bool EnterRecord(std::string_view name) = 0;
  virtual void Leave() = 0;  // ends an element, a record or a list

  // Reports a fault in the field `name` (for example a reference to an object
  // that lacks the behaviour the field needs).
  virtual void Fail(std::string_view name, std::string_view message) = 0;
  // Logs a warning about the field `name`, naming the file and where in it.
  virtual void Warn(std::string_view name, std::string_view message) = 0;

  template <class E>
    requires std::is_enum_v<E>
  bool Field(std::string_view name, E& value) {
    auto raw = static_cast<std::int32_t>(value);
    if (!Field(name, raw)) return false;
    value = static_cast<E>(raw);
    return true;
  }

  // A behaviour reference: the object at the path must carry a B.
  template <class B>
    requires(std::is_base_of_v<Behaviour, B>)
  bool Field(std::string_view name, Ref<B>& value) {
    Ref<SceneObject> target;
    if (!Field(name, target)) return false;
    if (!target) {
      value = nullptr;
      return true;
    }
    B* b = target->template Get<B>();
    if (!b) {
      Fail(name, "object '" + target->Path() + "' has no " + std::string(B::kTypeName));
      return true;
    }
    value = b;
    return true;
  }

  // A resource loaded by path; a missing (or broken) resource is none, and
  // said once, with the first field that asks for it.
  template <class R>
    requires requires { R::kExtensions; }
  bool Field(std::string_view name, std::shared_ptr<const R>& value) {
    std::string path;
    if (!ResourcePath(name, path)) return false;
    value = path.empty() ? nullptr : resources().template Load<R>(path);
    if (!value && !path.empty() && resources().template FirstMissingReport<R>(path))
      Warn(name, "no resource \"" + path + "\" (missing or broken); the field is left empty");
    return true;
  }

  // A record: any type with a DeclareFields(Fields&) member.
  template <class S>
    requires requires(S& s, Fields& f) { s.DeclareFields(f); }
  bool Field(std::string_view name, S& record) {
    if (!EnterRecord(name)) return false;
    record.DeclareFields(*this);
    Leave();
    return true;
  }

  template <class T>
  bool Field(std::string_view name, std::vector<T>& list) {
    std::size_t count = 0;
    if (!EnterList(name, count)) return false;
    list.clear();
    list.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      EnterElement(i);
      Field(std::string_view(), list[i]);
      Leave();
    }
    Leave();
    return true;
  }
};

}  // namespace engine
