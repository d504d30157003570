/*
 * Turns distance shapes into pixels held as premultiplied floats, and exports them as straight
 * 8-bit RGBA. Both fills and glow sample each pixel's centre, turn the distance into a coverage
 * and pass it to blend, while draw composites a whole canvas with the same "over" rule. Later
 * calls land on top of earlier ones. savePng goes through rgba8, which divides the alpha out
 * again.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tools {

Color rgb(unsigned hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}

// Takes a straight colour and premultiplies it here. The position is not checked, so callers must
// keep x and y inside the canvas, as the loops in fill and glow do.
void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4];
    // White at a = 0.5 over opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5 per colour channel, and
    // alpha 0.5 + 1 * 0.5 = 1.
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill(const Sdf& shape, Color c) {
    fill(shape, [c](Vec2) { return c; });
}

void Canvas::fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The edge is a ramp one pixel wide: distance -0.5 or less covers fully, 0 covers
            // half, and 0.5 or more covers nothing.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage > 0.0f) blend(x, y, paint(p), coverage);
        }
    }
}

void Canvas::glow(const Sdf& shape, Color c, float radius) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (d >= radius) continue;
            // Inside the shape d is negative, so u clamps to 1 and the glow also fills the
            // interior at full strength. Draw the shape itself after its glow to cover that.
            const float u = std::clamp(1.0f - d / radius, 0.0f, 1.0f);
            // Smoothstep makes the halo start and end without a visible edge: at half the radius u
            // = 0.5 gives 0.5, at three quarters u = 0.25 gives about 0.16.
            blend(x, y, c, u * u * (3 - 2 * u));
        }
    }
}

void Canvas::draw(const Canvas& other, int ox, int oy) {
    for (int y = 0; y < other.h_; ++y) {
        for (int x = 0; x < other.w_; ++x) {
            const int tx = ox + x, ty = oy + y;
            // Parts that fall outside this canvas are clipped, so the offset may be negative.
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = &other.px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(other.w_) +
                                         static_cast<std::size_t>(x)) * 4];
            float* d = &px_[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(tx)) * 4];
            // The source is already premultiplied, so it is added as it is; multiplying by its
            // alpha again would darken soft edges.
            for (int k = 0; k < 4; ++k) d[k] = s[k] + d[k] * (1 - s[3]);
        }
    }
}

std::vector<unsigned char> Canvas::rgba8() const {
    const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    std::vector<float> col(n * 3, 0.0f);
    std::vector<char> known(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = px_[i * 4 + 3];
        if (a > 0.0f) {
            for (int k = 0; k < 3; ++k) col[i * 3 + k] = std::clamp(px_[i * 4 + k] / a, 0.0f, 1.0f);
            known[i] = 1;
        }
    }
    // Bleed colours a few pixels into the transparent surround.
    for (int pass = 0; pass < 6; ++pass) {
        // New pixels are marked in a copy, so a pass reads only colours known before it began and
        // grows the border by one pixel in every direction. Marking them in place would smear
        // colour along the scan order.
        std::vector<char> next = known;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                        const std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(nx);
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += col[j * 3 + k];
                        ++count;
                    }
                }
                if (count == 0) continue;
                for (int k = 0; k < 3; ++k) col[i * 3 + k] = sum[k] / static_cast<float>(count);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    std::vector<unsigned char> out(n * 4);
    const auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Alpha comes from the untouched pixels, so bled colours stay fully transparent. Pixels beyond
    // the reach of the six passes stay black.
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = byte(col[i * 3 + k]);
        out[i * 4 + 3] = byte(px_[i * 4 + 3]);
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    const std::vector<unsigned char> bytes = rgba8();
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

}  // namespace tools
