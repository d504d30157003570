#pragma once
// An RGBA picture drawn with signed distance fields: every shape is a
// function giving the distance (pixels, negative inside) from a point to its
// edge, and a pixel is covered by how far its centre lies inside the edge,
// which gives clean anti-aliased edges at any size.

#include <functional>
#include <string>
#include <vector>

namespace tools {

struct Vec2 { float x = 0, y = 0; };

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // straight (not premultiplied), 0..1
    Color withAlpha(float alpha) const { return {r, g, b, a * alpha}; }
};
Color rgb(unsigned hex, float alpha = 1.0f);   // 0xRRGGBB
Color mix(Color a, Color b, float t);          // t 0 gives a, 1 gives b

// Distance in pixels from a point to a shape's edge, negative inside.
using Sdf = std::function<float(Vec2)>;
// Colour at a point, for gradients.
using Paint = std::function<Color(Vec2)>;

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Composites the shape over what is there ("over" blending).
    void fill(const Sdf& shape, Color c);
    void fill(const Sdf& shape, const Paint& paint);
    // A soft halo outside the shape, fading to nothing over `radius` pixels.
    void glow(const Sdf& shape, Color c, float radius);
    // Draws another canvas over this one with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y);

    // Straight RGBA bytes, row by row from the top. Fully transparent pixels
    // take the colour of their nearest drawn neighbours, so bilinear
    // filtering of straight alpha shows no dark fringes.
    std::vector<unsigned char> rgba8() const;
    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, Color c, float coverage);
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace tools
