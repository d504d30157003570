#include "app/ArView.h"

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace app {

void ArView::Show(engine::World& world, bool cameraPicture) {
  // Nothing to do while the room shows and nothing was hidden; a scene that
  // loads while the picture shows brings a room that is hidden here again.
  if (!cameraPicture && !hidden_) return;
  hidden_ = cameraPicture;
  engine::SceneObject* venue = world.Find(kVenue);
  if (venue == nullptr || venue->parent() != nullptr) return;
  renderers_.clear();
  venue->GetAllInChildren(renderers_, true);
  for (engine::MeshRenderer* r : renderers_) r->SetEnabled(!cameraPicture);
}

}  // namespace app
