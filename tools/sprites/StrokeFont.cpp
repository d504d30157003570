/*
 * Turns strings into a single distance shape. text looks up each character's strokes, moves them
 * from glyph space to pixels and unites them as capsules and arcs. textWidth walks the string by
 * the same spacing rules, and textCentred relies on the two agreeing, so change them together.
 */
#include "StrokeFont.h"

#include <vector>

#include "Shapes.h"

namespace tools {

namespace {

// Glyph space: x to the right, y up, baseline 0, cap height 1.
struct Stroke {
    bool isArc;
    float a, b, c, d, e;  // line: x0 y0 x1 y1; arc: cx cy r from to (degrees)
};
// The width counts from stroke centre lines, so the drawn glyph reaches about half a stroke
// further on each side.
struct Glyph { char ch; float width; std::vector<Stroke> strokes; };

Stroke line(float x0, float y0, float x1, float y1) { return {false, x0, y0, x1, y1, 0}; }
Stroke bend(float cx, float cy, float r, float from, float to) { return {true, cx, cy, r, from, to}; }

// The table is built on the first call and never changed, which keeps the pointers that find
// returns valid.
const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> g = {
        {'0', 0.6f, {bend(0.3f, 0.7f, 0.3f, 0, 180), bend(0.3f, 0.3f, 0.3f, 180, 360), line(0, 0.3f, 0, 0.7f),
                     line(0.6f, 0.3f, 0.6f, 0.7f)}},
        {'1', 0.45f, {line(0.3f, 0, 0.3f, 1), line(0.3f, 1, 0.05f, 0.78f)}},
        {'2', 0.6f, {bend(0.3f, 0.7f, 0.3f, -35, 165), line(0.546f, 0.528f, 0, 0), line(0, 0, 0.62f, 0)}},
        {'3', 0.6f, {bend(0.28f, 0.76f, 0.24f, -90, 155), bend(0.28f, 0.28f, 0.28f, -155, 90), line(0.2f, 0.52f, 0.28f, 0.52f)}},
        {'A', 0.66f, {line(0, 0, 0.33f, 1), line(0.33f, 1, 0.66f, 0), line(0.13f, 0.38f, 0.53f, 0.38f)}},
        {'D', 0.6f, {line(0, 0, 0, 1), line(0, 1, 0.3f, 1), bend(0.3f, 0.7f, 0.3f, 0, 90), line(0.6f, 0.3f, 0.6f, 0.7f),
                     bend(0.3f, 0.3f, 0.3f, -90, 0), line(0.3f, 0, 0, 0)}},
        {'E', 0.52f, {line(0, 0, 0, 1), line(0, 1, 0.52f, 1), line(0, 0.52f, 0.42f, 0.52f), line(0, 0, 0.52f, 0)}},
        {'G', 0.62f, {bend(0.31f, 0.69f, 0.31f, 20, 180), line(0, 0.31f, 0, 0.69f), bend(0.31f, 0.31f, 0.31f, 180, 360),
                      line(0.62f, 0.31f, 0.62f, 0.46f), line(0.62f, 0.46f, 0.36f, 0.46f)}},
        {'L', 0.5f, {line(0, 1, 0, 0), line(0, 0, 0.5f, 0)}},
        {'O', 0.7f, {bend(0.35f, 0.65f, 0.35f, 0, 180), bend(0.35f, 0.35f, 0.35f, 180, 360), line(0, 0.35f, 0, 0.65f),
                     line(0.7f, 0.35f, 0.7f, 0.65f)}},
        {'P', 0.55f, {line(0, 0, 0, 1), line(0, 1, 0.3f, 1), bend(0.3f, 0.75f, 0.25f, -90, 90), line(0.3f, 0.5f, 0, 0.5f)}},
        {'R', 0.58f, {line(0, 0, 0, 1), line(0, 1, 0.3f, 1), bend(0.3f, 0.75f, 0.25f, -90, 90), line(0.3f, 0.5f, 0, 0.5f),
                      line(0.28f, 0.5f, 0.58f, 0)}},
        {'Y', 0.64f, {line(0, 1, 0.32f, 0.48f), line(0.64f, 1, 0.32f, 0.48f), line(0.32f, 0.48f, 0.32f, 0)}},
        {'!', 0.0f, {line(0, 1, 0, 0.32f), line(0, 0, 0, 0)}},
        {' ', 0.35f, {}},
    };
    return g;
}

// Gives null for a character without a glyph, lower-case letters included; callers must check.
const Glyph* find(char ch) {
    for (const Glyph& g : glyphs()) {
        if (g.ch == ch) return &g;
    }
    return nullptr;
}

constexpr float kSpacing = 0.32f;  // gap between glyphs, in cap heights

}  // namespace

float textWidth(const std::string& s, float size) {
    float w = 0;
    bool first = true;
    for (char ch : s) {
        const Glyph* g = find(ch);
        // Skipping before the spacing is added means an unknown character leaves no gap. "GO" at
        // size 100 is (0.62 + 0.32 + 0.7) * 100 = 164 pixels.
        if (!g) continue;
        if (!first) w += kSpacing;
        w += g->width;
        first = false;
    }
    return w * size;
}

Sdf text(const std::string& s, Vec2 origin, float size, float stroke) {
    std::vector<Sdf> parts;
    float x = 0;
    bool first = true;
    for (char ch : s) {
        const Glyph* g = find(ch);
        if (!g) continue;
        if (!first) x += kSpacing;
        first = false;
        // Flips y, since glyphs grow upwards from the baseline and pixels downwards: gy = 1 lands
        // `size` pixels above the origin.
        const auto at = [&](float gx, float gy) { return Vec2{origin.x + (x + gx) * size, origin.y - gy * size}; };
        for (const Stroke& st : g->strokes) {
            if (st.isArc) {
                // Only the centre and radius are converted; the angles pass unchanged because arc
                // also counts counter-clockwise as seen on screen.
                parts.push_back(arc(at(st.a, st.b), st.c * size, st.d, st.e, stroke));
            } else {
                // The dot of "!" is a line with equal ends, which capsule draws as a disc as wide
                // as the stroke.
                parts.push_back(capsule(at(st.a, st.b), at(st.c, st.d), stroke));
            }
        }
        x += g->width;
    }
    // A string with no strokes, such as an empty one or only spaces, gives a shape that draws
    // nothing.
    return unite(std::move(parts));
}

Sdf textCentred(const std::string& s, Vec2 centre, float size, float stroke) {
    // The baseline lies half a cap height below the centre: at centre y 128 and size 180 it is at
    // 218, with the cap line at 38.
    return text(s, {centre.x - textWidth(s, size) / 2, centre.y + size / 2}, size, stroke);
}

}  // namespace tools
