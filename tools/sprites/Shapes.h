#pragma once
// Signed distance shapes in pixel coordinates (y down), and ways to combine
// them. Angles are in degrees, counter-clockwise as seen on screen, 0 along +x.

#include <vector>

#include "Canvas.h"

namespace tools {

Sdf circle(Vec2 centre, float radius);
Sdf ring(Vec2 centre, float radius, float width);                 // width across the band
Sdf roundRect(Vec2 topLeft, Vec2 size, float cornerRadius);
Sdf capsule(Vec2 a, Vec2 b, float width);                         // a thick line with round ends
Sdf arc(Vec2 centre, float radius, float fromDeg, float toDeg, float width);  // round ends
Sdf polygon(std::vector<Vec2> points);                            // any simple polygon

Sdf unite(Sdf a, Sdf b);
Sdf unite(std::vector<Sdf> parts);
Sdf subtract(Sdf a, Sdf b);      // a without b
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float pixels);   // outline: the shape widened by `pixels`
Sdf offset(Sdf a, Vec2 by);      // the shape moved by `by`

// Vertical gradient from `top` (at y0) to `bottom` (at y1).
Paint vertical(Color top, Color bottom, float y0, float y1);
// Radial gradient from `inner` at the centre to `outer` at `radius`.
Paint radial(Color inner, Color outer, Vec2 centre, float radius);

// Point on a circle at an angle (screen convention: counter-clockwise, y down).
Vec2 onCircle(Vec2 centre, float radius, float deg);

}  // namespace tools
