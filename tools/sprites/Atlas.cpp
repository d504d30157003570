/*
 * Packs named pictures into one sheet and writes it as a PNG plus a JSON list. add only stores
 * entries; save sorts pointers to them, gives each a place on a shelf, sizes the sheet to fit,
 * draws, then writes the two files. The places refer to entries by address, which holds because
 * save never changes the entry list.
 */
#include "Atlas.h"

#include <algorithm>
#include <fstream>

namespace tools {

void Atlas::add(std::string name, Canvas picture) { entries_.push_back({std::move(name), std::move(picture)}); }

bool Atlas::save(const std::string& base) const {
    constexpr int gap = 4;
    // Tallest first, then shelves of a fixed width; the width is the smallest
    // power of two that holds the widest sprite and keeps the sheet squarish.
    std::vector<const Entry*> order;
    int widest = 0, area = 0;
    for (const Entry& e : entries_) {
        order.push_back(&e);
        widest = std::max(widest, e.picture.width() + gap);
        area += (e.picture.width() + gap) * (e.picture.height() + gap);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry* a, const Entry* b) { return a->picture.height() > b->picture.height(); });
    // Two 100 x 50 sprites give widest 104 and area 2 * 104 * 54 = 11232, so the width grows from
    // 64 to 128, as 128 * 128 = 16384 is enough.
    int sheetW = 64;
    while (sheetW < widest || sheetW * sheetW < area) sheetW *= 2;

    struct Place { const Entry* e; int x, y; };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const Entry* e : order) {
        // The gap is left out here because the last sprite on a shelf needs none to its right.
        if (x + e->picture.width() > sheetW) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        places.push_back({e, x, y});
        x += e->picture.width() + gap;
        shelf = std::max(shelf, e->picture.height());
    }
    int sheetH = 64;
    while (sheetH < y + shelf) sheetH *= 2;

    Canvas sheet(sheetW, sheetH);
    for (const Place& p : places) sheet.draw(p.e->picture, p.x, p.y);
    if (!sheet.savePng(base + ".png")) return false;

    // The list keeps the order in which the sprites were added.
    std::ofstream json(base + ".json");
    json << "{\"sprites\":[\n";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Matching by address rather than name keeps entries with equal names apart.
        const auto it = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.e == &entries_[i]; });
        json << "  {\"name\":\"" << entries_[i].name << "\",\"x\":" << it->x << ",\"y\":" << it->y
             << ",\"w\":" << entries_[i].picture.width() << ",\"h\":" << entries_[i].picture.height() << "}"
             << (i + 1 < entries_.size() ? ",\n" : "\n");
    }
    json << "]}\n";
    return static_cast<bool>(json);
}

}  // namespace tools
