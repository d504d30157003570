#include "app/ArView.h"

#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace app {

void ArView::Show(engine::World& world, bool cameraPicture) {
  // Nothing to do while the room shows and nothing was hidden, or while the
  // hidden room is still the scene's; a scene that loads while the picture
  // shows brings a room that is hidden here again.
  if (!cameraPicture) {
    if (!hidden_) return;
    hidden_ = false;
    if (hiddenVenue_) SetShown(*hiddenVenue_, true);
    hiddenVenue_ = nullptr;
    return;
  }
  hidden_ = true;
  if (hiddenVenue_) return;
  engine::SceneObject* venue = world.Find(kVenue);
  if (venue == nullptr || venue->parent() != nullptr) return;
  SetShown(*venue, false);
  hiddenVenue_ = venue;
}

void ArView::SetShown(engine::SceneObject& venue, bool shown) {
  renderers_.clear();
  venue.GetAllInChildren(renderers_, true);
  for (engine::MeshRenderer* r : renderers_) r->SetEnabled(shown);
}

}  // namespace app
