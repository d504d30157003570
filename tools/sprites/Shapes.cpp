/*
 * Builds shapes and paints as closures that hold copies of their parameters, so they can be nested
 * and kept after the call that made them. Nothing is computed until a closure is called with a
 * point; combined shapes then ask their parts and merge the distances.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools {

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
float len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Vec2 onCircle(Vec2 c, float r, float deg) {
    // The sine is subtracted because y grows downwards: 90 degrees gives the point straight above
    // the centre.
    return {c.x + r * std::cos(deg * kDeg), c.y - r * std::sin(deg * kDeg)};
}

Sdf circle(Vec2 c, float r) {
    return [=](Vec2 p) { return len(p.x - c.x, p.y - c.y) - r; };
}

Sdf ring(Vec2 c, float r, float width) {
    return [=](Vec2 p) { return std::fabs(len(p.x - c.x, p.y - c.y) - r) - width / 2; };
}

Sdf roundRect(Vec2 tl, Vec2 size, float cr) {
    const Vec2 centre{tl.x + size.x / 2, tl.y + size.y / 2};
    // The box is shrunk by the corner radius, and subtracting that radius from the distance below
    // rounds it back out to full size.
    const Vec2 half{size.x / 2 - cr, size.y / 2 - cr};
    return [=](Vec2 p) {
        const float qx = std::fabs(p.x - centre.x) - half.x, qy = std::fabs(p.y - centre.y) - half.y;
        // The first term is the distance outside the shrunk box, the second the negative depth
        // inside it; one of them is zero.
        return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - cr;
    };
}

Sdf capsule(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        const float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
        const float l2 = bx * bx + by * by;
        // Clamping t to the segment makes the round ends. Equal end points give a plain dot
        // instead of a division by zero.
        const float t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.0f, 1.0f) : 0.0f;
        return len(px - bx * t, py - by * t) - width / 2;
    };
}

Sdf arc(Vec2 c, float r, float fromDeg, float toDeg, float width) {
    const float lo = std::min(fromDeg, toDeg), hi = std::max(fromDeg, toDeg);
    const Vec2 e0 = onCircle(c, r, lo), e1 = onCircle(c, r, hi);
    return [=](Vec2 p) {
        // The angle is shifted into the full turn starting at lo, so sweeps across 180 degrees
        // work: for 150 to 200, a point at -170 becomes 190 and counts as inside.
        float deg = std::atan2(-(p.y - c.y), p.x - c.x) / kDeg;
        while (deg < lo) deg += 360.0f;
        while (deg >= lo + 360.0f) deg -= 360.0f;
        if (deg <= hi) return std::fabs(len(p.x - c.x, p.y - c.y) - r) - width / 2;
        return std::min(len(p.x - e0.x, p.y - e0.y), len(p.x - e1.x, p.y - e1.y)) - width / 2;
    };
}

Sdf polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = p.x - v[i].x, wy = p.y - v[i].y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, len(wx - ex * t, wy - ey * t));
            // Even-odd test: each edge crossed by a ray to the right flips the state. Comparing
            // one end strictly counts a shared corner once, and also rules out ey = 0 before the
            // division.
            if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < ex * (p.y - v[i].y) / ey + v[i].x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf unite(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        // An empty list keeps this huge distance, so it covers no pixel.
        float d = std::numeric_limits<float>::max();
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}

Sdf subtract(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf grow(Sdf a, float pixels) {
    return [=](Vec2 p) { return a(p) - pixels; };
}

Sdf offset(Sdf a, Vec2 by) {
    // The shape moves by `by` because the point is moved back by the same amount.
    return [=](Vec2 p) { return a({p.x - by.x, p.y - by.y}); };
}

Paint vertical(Color top, Color bottom, float y0, float y1) {
    return [=](Vec2 p) { return mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint radial(Color inner, Color outer, Vec2 c, float r) {
    return [=](Vec2 p) { return mix(inner, outer, std::clamp(len(p.x - c.x, p.y - c.y) / r, 0.0f, 1.0f)); };
}

}  // namespace tools
