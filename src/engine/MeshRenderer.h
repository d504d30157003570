#pragma once
// Draws a mesh with a material at its object's transform. Shown while live:
// disabling the renderer hides the mesh. Scene fields: "mesh" and
// "material" (resource paths), "castShadows" (in the light of a spot light
// with shadows; off by default, so walls and the board only receive them).

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
  ENGINE_BEHAVIOUR(MeshRenderer)
 public:
  void DeclareFields(Fields& f) override;

  // The mesh it draws, or none. In a world that decodes on use (headless,
  // see Resources::SetDecodeOnUse) the scene's mesh is read when first asked for.
  const std::shared_ptr<const Mesh>& mesh() const {
    if (!meshPath_.empty()) ReadMesh();
    return mesh_;
  }
  void SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    meshPath_.clear();
  }

  // The material it draws with (shared, see Material.h), or none; changes
  // made through it show on every renderer that shares it.
  // (The plain pointer is cast, not the shared one: a shared copy would cost
  // two atomic counts on every call, and the board asks 108 times a frame.)
  Material* material() const { return const_cast<Material*>(material_.get()); }
  const std::shared_ptr<const Material>& sharedMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }

  // World bounds of the mesh (its model bounds' corners moved by the transform).
  Bounds worldBounds() const;

  static const std::vector<MeshRenderer*>& AllLive(World& world);

  bool castShadows = false;
  // Never moves nor changes (the room): the renderer may draw it once and
  // reuse the picture while the camera and the lights stay (scene field "static").
  bool isStatic = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReadMesh() const;

  mutable std::shared_ptr<const Mesh> mesh_;
  mutable std::string meshPath_;  // the scene's mesh, still to read ("": none)
  std::shared_ptr<const Material> material_;
};

}  // namespace engine
