/*
 * Flattens the live canvases into one list of draw items by walking each canvas and copying what
 * its drawn images and texts show.
 */
#include "engine/CanvasDrawList.h"

#include <cmath>

#include "engine/Canvas.h"

namespace engine {

void CanvasDrawList::Collect(World& world) {
  items_.clear();
  Canvas::AllLive(world, canvases_);
  for (const Canvas* canvas : canvases_) {
    WalkCanvas(*canvas, [&](Control& c, const ControlFrame& f) {
      const Graphic* g = c.graphic();
      if (!g || !g->isDrawn()) return;
      CanvasItem item;
      item.canvas = canvas;
      item.graphic = g;
      item.screenRect = f.ScreenRect();
      item.color = g->color;
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        item.kind = CanvasItem::Kind::Image;
        item.sprite = image->sprite.get();
        item.fill = image->fillMethod;
        item.fillAmount = image->fill();
      } else if (const auto* text = dynamic_cast<const Text*>(g)) {
        item.kind = CanvasItem::Kind::Text;
        item.text = text->text;
        // The absolute value keeps the size positive for a control mirrored in y: size 24 at scale
        // -2 gives 48 pixels.
        item.fontSize = text->fontSize * std::abs(f.scale.y);
        item.alignment = text->alignment;
      } else {
        // A graphic that is neither image nor text adds no item.
        return;
      }
      items_.push_back(item);
    });
  }
}

}  // namespace engine
