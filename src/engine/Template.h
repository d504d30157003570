#pragma once
// A template is a recipe for a tree of scene objects: a description in a
// scene file, or a builder function in code. Copying it (World::Instantiate)
// builds a fresh tree from the recipe and runs the creation steps of the new
// behaviours once the whole tree exists.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class SceneObject;

class Template {
 public:
  // Fills `root` (already made, named after the template) with its
  // behaviours and children. Returns false with `error` set when it cannot.
  using Builder = std::function<bool(SceneObject& root, std::string& error)>;

  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  // A builder that cannot fail.
  static Template FromFunction(std::string name, std::function<void(SceneObject&)> build) {
    return Template(std::move(name), [build = std::move(build)](SceneObject& root, std::string&) {
      build(root);
      return true;
    });
  }

  const std::string& name() const { return name_; }
  bool Build(SceneObject& root, std::string& error) const { return builder_(root, error); }

 private:
  std::string name_;
  Builder builder_;
};

}  // namespace engine
