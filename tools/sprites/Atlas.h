#pragma once
// A sprite sheet: pictures packed into one PNG, with a JSON list of where
// each one is: {"sprites":[{"name":..,"x":..,"y":..,"w":..,"h":..}, ...]},
// x and y of the top-left corner in pixels from the PNG's top-left.

#include <string>
#include <vector>

#include "Canvas.h"

namespace tools {

class Atlas {
public:
    void add(std::string name, Canvas picture);
    // Packs the sprites (rows of similar height, 4 px apart) and writes
    // <base>.png and <base>.json. Returns false when a file cannot be written.
    bool save(const std::string& base) const;

private:
    struct Entry { std::string name; Canvas picture; };
    std::vector<Entry> entries_;
};

}  // namespace tools
