// make_icon: the game's icon for the desktop menu, in the sizes desktops ask
// for, scaled down from the splash logo (a dartboard with a dart in the bull).
// Writes <out>/hicolor/<n>x<n>/apps/darts.png, committed under packaging/icons.
//
// Usage: make_icon <logo.png> <out dir>   e.g. scenes/UI/Splash/logo.png packaging/icons

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon <logo.png> <out dir>\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* logo = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!logo || w != h) {
        std::fprintf(stderr, "make_icon: %s is not a square picture\n", argv[1]);
        stbi_image_free(logo);
        return 1;
    }
    bool ok = true;
    for (int size : {512, 256, 128, 64, 48, 32, 16}) {
        if (size > w) continue;
        std::vector<unsigned char> icon(static_cast<std::size_t>(size) * size * 4);
        // sRGB-aware and alpha-weighted, so the board's rings keep their colour
        // and the transparent corners leave no dark fringe.
        ok &= stbir_resize_uint8_srgb(logo, w, h, 0, icon.data(), size, size, 0, 4, 3, 0) == 1;
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / "hicolor" / (n + "x" + n) / "apps";
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / "darts.png";
        if (!stbi_write_png(file.c_str(), size, size, 4, icon.data(), size * 4)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
            ok = false;
        }
    }
    stbi_image_free(logo);
    std::printf("make_icon: %s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
