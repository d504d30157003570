// Draws the game's 2D artwork into <out> (normally scenes/):
//   SpriteAtlas/ButtonAtlas.png/.json    cursor and menu pieces
//   SpriteAtlas/DistanceAtlas.png/.json  play HUD pieces and stance hints
//   UI/Tutorial/*.png                    gesture and throwing pictures
//   UI/Ready/*.png                       countdown digits; word-free plates for "Ready" and "Go"
//   UI/Avatar/*.png, UI/Splash/logo.png  player portraits, splash logo
// Usage: make_sprites <out dir>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Atlas.h"
#include "Figures.h"
#include "Shapes.h"
#include "StrokeFont.h"

using namespace tools;

namespace {

// The game's palette, shared with the venue: the players' blue and orange
// of the figures' shirts and the darts' flights, dark walnut for panels
// (the cabinet's wood) and brass for their edges.
const Color kWhite = rgb(0xFFFFFF);
const Color kInk = rgb(0x140E0A);    // outlines and shadows
const Color kWalnut = rgb(0x2A1E17);  // panels, top
const Color kWalnutDeep = rgb(0x140E0B);  // panels, bottom
const Color kBrass = rgb(0xD9A955);  // panel edges
const Color kGold = rgb(0xFFC86B);   // glows of the selection and the pop-up
const Color kAmber = rgb(0xF2A122);  // player 2's orange, also the accents

struct Theme { Color light, dark, glow; };
const Theme kBlue{rgb(0x62A3F2), rgb(0x1F63C6), rgb(0x4F9BFF)};    // player 1: #2f80e8 in the middle
const Theme kOrange{rgb(0xF8BF5A), rgb(0xD7830E), rgb(0xFFB648)};  // player 2: #f2a122 in the middle
const Theme kGrey{rgb(0x77706A), rgb(0x433D38), rgb(0x000000)};    // a plate not in turn

Vec2 centreOf(const Canvas& c) { return {static_cast<float>(c.width()) / 2, static_cast<float>(c.height()) / 2}; }

// White shape with a soft dark edge so it reads on light and dark ground.
void whiteWithEdge(Canvas& c, const Sdf& s, float edge) {
    c.glow(s, kInk.withAlpha(0.45f), edge);
    c.fill(s, kWhite);
}

// ---- ButtonAtlas ---------------------------------------------------------

Canvas crosshair() {
    Canvas c(128, 128);
    const Vec2 m = centreOf(c);
    // The middle is open: a dart that landed where the player aims shows through.
    std::vector<Sdf> parts{ring(m, 33, 5)};
    for (float deg : {0.0f, 90.0f, 180.0f, 270.0f}) {
        parts.push_back(capsule(onCircle(m, 42, deg), onCircle(m, 58, deg), 6));
        parts.push_back(capsule(onCircle(m, 15, deg), onCircle(m, 23, deg), 4));
    }
    whiteWithEdge(c, unite(std::move(parts)), 2.5f);
    return c;
}

Sdf handShape() {
    // fingers spread a little, so the outline shows between their tips
    return unite({roundRect({36, 60}, {54, 48}, 17),
                  capsule({46, 66}, {40, 27}, 12.5f), capsule({59, 64}, {57, 16}, 13),
                  capsule({71, 66}, {76, 22}, 12.5f), capsule({82, 72}, {93, 42}, 11.5f),
                  capsule({42, 92}, {17, 66}, 14), roundRect({44, 98}, {40, 24}, 8)});
}

Canvas hand() {
    Canvas c(128, 128);
    const Sdf h = handShape();
    c.glow(h, kInk.withAlpha(0.35f), 6);
    c.fill(grow(h, 3.5f), kInk.withAlpha(0.9f));
    c.fill(h, kWhite);
    return c;
}

Canvas progressRing() {
    Canvas c(160, 160);
    c.fill(ring(centreOf(c), 70, 12), kWhite);
    return c;
}

Sdf buttonRect() { return roundRect({8, 8}, {304, 80}, 26); }

Canvas button() {
    Canvas c(320, 96);
    const Sdf body = buttonRect();
    c.glow(offset(body, {0, 3}), kInk.withAlpha(0.35f), 7);
    c.fill(body, vertical(kBlue.light, kBlue.dark, 8, 88));
    c.fill(intersect(grow(body, -4), roundRect({8, 8}, {304, 36}, 22)), kWhite.withAlpha(0.12f));
    c.fill(subtract(body, grow(body, -3)), kWhite.withAlpha(0.4f));
    return c;
}

Canvas buttonSelect() {
    // Laid over a 304 x 80 button, centred: a glowing orange frame.
    Canvas c(344, 120);
    const Sdf inner = roundRect({20, 20}, {304, 80}, 26);
    const Sdf frame = subtract(grow(inner, 6), grow(inner, 1));
    c.glow(frame, kGold.withAlpha(0.7f), 12);
    c.fill(frame, vertical(rgb(0xFFE3A3), kAmber, 14, 106));
    return c;
}

Canvas panel() {
    Canvas c(512, 320);
    const Sdf body = roundRect({8, 8}, {496, 304}, 30);
    c.glow(offset(body, {0, 4}), kInk.withAlpha(0.4f), 8);
    c.fill(body, vertical(kWalnut.withAlpha(0.93f), kWalnutDeep.withAlpha(0.93f), 8, 312));
    c.fill(subtract(body, grow(body, -2.5f)), kBrass.withAlpha(0.7f));
    return c;
}

Canvas chevron(bool right) {
    Canvas c(96, 96);
    const float s = right ? 1.0f : -1.0f;
    const Sdf v = unite(capsule({48 - 10 * s, 22}, {48 + 14 * s, 48}, 14), capsule({48 + 14 * s, 48}, {48 - 10 * s, 74}, 14));
    whiteWithEdge(c, v, 4);
    return c;
}

Canvas pauseIcon() {
    Canvas c(96, 96);
    const Vec2 m = centreOf(c);
    c.fill(circle(m, 44), kWalnut.withAlpha(0.8f));
    c.fill(ring(m, 42, 4), kWhite);
    c.fill(unite(roundRect({32, 28}, {11, 40}, 4), roundRect({53, 28}, {11, 40}, 4)), kWhite);
    return c;
}

void buttonAtlas(const std::filesystem::path& out, bool& ok) {
    Atlas a;
    a.add("crosshair", crosshair());
    a.add("hand3", hand());
    a.add("CursorProgress", progressRing());
    a.add("button_bg", button());
    a.add("button_select", buttonSelect());
    a.add("panel_bg", panel());
    a.add("arrow_left", chevron(false));
    a.add("arrow_right", chevron(true));
    a.add("pause_icon", pauseIcon());
    ok &= a.save((out / "ButtonAtlas").string());
}

// ---- DistanceAtlas -------------------------------------------------------

// A small bust in a circle: the player's badge on the plates.
Sdf bust(Vec2 m, float r) {
    const Sdf head = circle({m.x, m.y - r * 0.22f}, r * 0.36f);
    const Sdf shoulders = intersect(circle({m.x, m.y + r * 0.95f}, r * 0.72f), circle(m, r * 0.86f));
    return unite(head, shoulders);
}

// A turn plate in the player's colour, its name left to the canvas (a
// translated text laid on the plate's right part, x 88 to 256).
Canvas plate(const Theme& t, bool active) {
    Canvas c(272, 96);
    const Sdf body = roundRect({12, 12}, {248, 72}, 22);
    if (active) c.glow(body, t.glow.withAlpha(0.65f), 11);
    else c.glow(offset(body, {0, 3}), kInk.withAlpha(0.3f), 7);
    c.fill(body, vertical(t.light.withAlpha(active ? 1.0f : 0.85f), t.dark.withAlpha(active ? 1.0f : 0.85f), 12, 84));
    c.fill(intersect(grow(body, -4), roundRect({12, 12}, {248, 32}, 20)), kWhite.withAlpha(active ? 0.14f : 0.06f));
    c.fill(subtract(body, grow(body, -3)), kWhite.withAlpha(active ? 0.7f : 0.25f));
    const Vec2 badge{50, 48};
    c.fill(circle(badge, 26), kWhite.withAlpha(active ? 0.95f : 0.45f));
    c.fill(bust(badge, 26), active ? t.dark : kGrey.dark);
    return c;
}

Canvas hintBadge() {
    Canvas c(192, 192);
    const Sdf body = roundRect({8, 8}, {176, 176}, 34);
    c.glow(offset(body, {0, 3}), kInk.withAlpha(0.4f), 7);
    c.fill(body, vertical(kWalnut.withAlpha(0.93f), kWalnutDeep.withAlpha(0.93f), 8, 184));
    c.fill(subtract(body, grow(body, -4)), kAmber);
    return c;
}

// The camera's view as four corner brackets.
Sdf viewFrame(float lo, float hi) {
    const float l = 22, w = 5;
    std::vector<Sdf> p;
    for (float x : {lo, hi}) {
        for (float y : {lo, hi}) {
            const float sx = x == lo ? 1.0f : -1.0f, sy = y == lo ? 1.0f : -1.0f;
            p.push_back(capsule({x, y}, {x + sx * l, y}, w));
            p.push_back(capsule({x, y}, {x, y + sy * l}, w));
        }
    }
    return unite(std::move(p));
}

enum class Stance { TooClose, TooFar, TooLeft, TooRight, Lost };

Canvas stanceHint(Stance s) {
    Canvas c = hintBadge();
    const Sdf inside = roundRect({12, 12}, {168, 168}, 30);
    // the camera's view, except where arrows at the corners say "nearer" or "farther"
    if (s != Stance::TooClose && s != Stance::TooFar) c.fill(viewFrame(40, 152), kWhite.withAlpha(0.55f));
    const Color figure = kWhite;
    switch (s) {
    case Stance::TooClose: {
        // too big for the frame: arrows point inwards, "step back"
        c.fill(intersect(person(96, 246, 190).all(), inside), figure);
        for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
            c.fill(arrow(onCircle({96, 96}, 76, deg), onCircle({96, 96}, 50, deg), 7, 11), kAmber);
        }
        break;
    }
    case Stance::TooFar: {
        // small in the frame: arrows point outwards, "come closer"
        c.fill(person(96, 124, 56).all(), figure);
        for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
            c.fill(arrow(onCircle({96, 96}, 46, deg), onCircle({96, 96}, 72, deg), 7, 11), kAmber);
        }
        break;
    }
    case Stance::TooLeft:
    case Stance::TooRight: {
        const float side = s == Stance::TooLeft ? -1.0f : 1.0f;
        c.fill(person(96 + side * 44, 150, 100).all(), figure);
        c.fill(arrow({96 + side * 6, 96}, {96 - side * 52, 96}, 10, 16), kAmber);
        break;
    }
    case Stance::Lost: {
        c.fill(person(96, 150, 100).all(), figure.withAlpha(0.35f));
        const Vec2 m{96, 96};
        c.fill(unite(ring(m, 44, 9), capsule(onCircle(m, 44, 135), onCircle(m, 44, 315), 9)), rgb(0xEF4444));
        break;
    }
    }
    return c;
}

Canvas timeBarBack() {
    Canvas c(416, 36);
    const Sdf body = roundRect({4, 4}, {408, 28}, 14);
    c.fill(body, kInk.withAlpha(0.55f));
    c.fill(subtract(body, grow(body, -2)), kWhite.withAlpha(0.35f));
    return c;
}

Canvas timeBar() {
    Canvas c(400, 20);
    const Sdf body = roundRect({0, 0}, {400, 20}, 10);
    c.fill(body, vertical(rgb(0x86EFAC), rgb(0x16A34A), 0, 20));
    c.fill(intersect(body, roundRect({4, 2}, {392, 7}, 3.5f)), kWhite.withAlpha(0.35f));
    return c;
}

Canvas scorePopup() {
    Canvas c(136, 72);
    const Sdf body = roundRect({12, 8}, {112, 56}, 28);
    c.glow(body, kGold.withAlpha(0.6f), 8);
    c.fill(body, vertical(rgb(0xFFD27A), kAmber, 8, 64));
    c.fill(subtract(body, grow(body, -2.5f)), kWhite.withAlpha(0.8f));
    return c;
}

void distanceAtlas(const std::filesystem::path& out, bool& ok) {
    Atlas a;
    a.add("player1", plate(kBlue, true));
    a.add("player1_meixuan", plate(kGrey, false));
    a.add("player2", plate(kOrange, true));
    a.add("player2_meixuan", plate(kGrey, false));
    a.add("too_close", stanceHint(Stance::TooClose));
    a.add("too_far", stanceHint(Stance::TooFar));
    a.add("too_left", stanceHint(Stance::TooLeft));
    a.add("too_right", stanceHint(Stance::TooRight));
    a.add("lost_tracking", stanceHint(Stance::Lost));
    a.add("time_bar_bg", timeBarBack());
    a.add("time_bar", timeBar());
    a.add("score_add_bg", scorePopup());
    ok &= a.save((out / "DistanceAtlas").string());
}

// ---- Single pictures -----------------------------------------------------

// A posed person in white with a dark outline; the arm that makes the
// gesture is gold.
void posedPerson(Canvas& c, const Person& p, bool leftActive, bool rightActive) {
    const Sdf all = p.all();
    c.glow(all, kInk.withAlpha(0.35f), 10);
    c.fill(grow(all, 5), kInk.withAlpha(0.85f));
    c.fill(p.body, kWhite);
    c.fill(p.leftArm, leftActive ? kGold : kWhite);
    c.fill(p.rightArm, rightActive ? kGold : kWhite);
}

enum class Gesture { Confirm, Left, Right, Pause };

Canvas gesture(Gesture g) {
    Canvas c(256, 256);
    // the whole pose is centred: a stretched arm pushes the body aside
    const float x = 128 + (g == Gesture::Left ? 30.0f : g == Gesture::Right ? -30.0f : g == Gesture::Pause ? 0.0f : -12.0f);
    const float foot = 236, h = 200;
    const Vec2 s = shoulder(x, foot, h);
    if (g == Gesture::Pause) {
        // both hands on the hips, elbows out: the posture that pauses play
        const Arm left{{s.x - 46, s.y + 36}, {s.x - 18, s.y + 74}};
        const Arm right{{s.x + 46, s.y + 36}, {s.x + 18, s.y + 74}};
        posedPerson(c, person(x, foot, h, &left, &right), true, true);
        return c;
    }
    if (g == Gesture::Confirm) {
        const Arm up{{s.x + 38, s.y - 22}, {s.x + 44, s.y - 70}};
        posedPerson(c, person(x, foot, h, nullptr, &up), false, true);
        // a little wave beside the raised hand
        for (float r : {24.0f, 36.0f}) {
            c.fill(grow(unite(arc(up.hand, r, 150, 200, 5), arc(up.hand, r, -20, 30, 5)), 2.5f), kInk.withAlpha(0.85f));
            c.fill(unite(arc(up.hand, r, 150, 200, 5), arc(up.hand, r, -20, 30, 5)), kGold);
        }
    } else {
        const float side = g == Gesture::Left ? -1.0f : 1.0f;
        const Arm out{{s.x + side * 46, s.y - 2}, {s.x + side * 92, s.y - 4}};
        const Person p = side < 0 ? person(x, foot, h, &out, nullptr) : person(x, foot, h, nullptr, &out);
        posedPerson(c, p, side < 0, side > 0);
        c.fill(grow(arrow({x + side * 40, s.y + 44}, {x + side * 100, s.y + 44}, 8, 13), 3), kInk.withAlpha(0.85f));
        c.fill(arrow({x + side * 40, s.y + 44}, {x + side * 100, s.y + 44}, 8, 13), kGold);
    }
    return c;
}

// Three frames of a throw for the play tutorial: aim, draw back, release.
Canvas throwFrame(int frame) {
    Canvas c(256, 256);
    const float x = 104, foot = 236, h = 200;
    const Vec2 s = shoulder(x, foot, h);
    Arm arm{};
    if (frame == 1) arm = {{s.x + 44, s.y + 6}, {s.x + 52, s.y - 38}};        // dart up by the eye
    else if (frame == 2) arm = {{s.x + 44, s.y + 6}, {s.x + 20, s.y - 30}};   // drawn back
    else arm = {{s.x + 40, s.y - 6}, {s.x + 78, s.y - 16}};                   // pushed forward
    const Person p = person(x, foot, h, nullptr, &arm);
    posedPerson(c, p, false, true);
    // the dart: in the hand, or flying off to the right
    const Vec2 tip = frame == 3 ? Vec2{248, s.y - 40} : Vec2{arm.hand.x + 24, arm.hand.y - 8};
    const Vec2 tail{tip.x - 34, tip.y + 8};
    const Sdf dart = unite({capsule(tail, tip, 5), polygon({{tail.x, tail.y}, {tail.x - 10, tail.y - 10}, {tail.x + 4, tail.y - 2}}),
                            polygon({{tail.x, tail.y}, {tail.x - 6, tail.y + 12}, {tail.x + 6, tail.y + 3}})});
    c.fill(grow(dart, 3), kInk.withAlpha(0.85f));
    c.fill(dart, rgb(0xEF4444));
    if (frame == 3) {
        for (float dy : {-8.0f, 4.0f}) c.fill(capsule({tail.x - 34, tail.y + dy}, {tail.x - 18, tail.y + dy}, 4), kGold);
    }
    return c;
}

// Countdown digits: gold with a dark outline and a drop shadow.
Canvas countdownWord(const std::string& word, int w, int h, float size, float stroke) {
    Canvas c(w, h);
    const Sdf t = textCentred(word, centreOf(c), size, stroke);
    c.glow(offset(t, {0, 6}), kInk.withAlpha(0.55f), 14);
    c.fill(grow(t, stroke * 0.22f), kInk);
    const float top = static_cast<float>(h) / 2 - size / 2, bottom = static_cast<float>(h) / 2 + size / 2;
    c.fill(t, vertical(rgb(0xFFF3B0), rgb(0xF59E0B), top, bottom));
    return c;
}

// The plates under the countdown's words "Ready" and "Go", which the canvas
// writes on them in the player's language: a walnut plate with a brass rim
// (512 x 192, its word in gold) and an orange one (448 x 192, its word in
// white), each with a soft shadow so it reads over the venue.
Canvas countdownPlate(int w, int h, const Color& top, const Color& bottom, const Color& rim, const Color& glow) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Sdf body = roundRect({18, 26}, {fw - 36, fh - 52}, (fh - 52) / 2);
    c.glow(offset(body, {0, 6}), kInk.withAlpha(0.55f), 14);
    c.glow(body, glow.withAlpha(0.45f), 10);
    c.fill(body, vertical(top, bottom, 26, fh - 26));
    c.fill(intersect(grow(body, -6), roundRect({24, 30}, {fw - 48, (fh - 60) / 2}, (fh - 60) / 4)),
           kWhite.withAlpha(0.08f));
    c.fill(subtract(body, grow(body, -4)), rim);
    return c;
}

Canvas avatar(const Theme& t) {
    Canvas c(256, 256);
    const Vec2 m = centreOf(c);
    const Sdf disc = circle(m, 116);
    c.glow(disc, kInk.withAlpha(0.4f), 8);
    c.fill(disc, vertical(t.light, t.dark, 12, 244));
    c.fill(bust({m.x, m.y + 10}, 110), kWhite.withAlpha(0.95f));
    c.fill(ring(m, 114, 7), kWhite);
    return c;
}

Canvas logo() {
    Canvas c(512, 512);
    const Vec2 m{256, 256};
    const float r = 230;
    const Color black = rgb(0x1F2937), cream = rgb(0xF5E6C8), red = rgb(0xDC2626), green = rgb(0x16A34A);
    c.glow(circle(m, r), kInk.withAlpha(0.5f), 14);
    c.fill(circle(m, r), rgb(0x111111));
    const float board = r * 0.8f;
    // twenty sectors, 18 degrees each, the top one centred on 90 degrees
    const Paint sectors = [=](Vec2 p) {
        const float dx = p.x - m.x, dy = m.y - p.y, d = std::sqrt(dx * dx + dy * dy);
        float deg = std::atan2(dy, dx) * 180.0f / 3.14159265f - 81.0f;
        while (deg < 0) deg += 360.0f;
        const bool even = static_cast<int>(deg / 18.0f) % 2 == 0;
        const float k = d / board;
        const bool ringBand = (k > 0.94f && k <= 1.0f) || (k > 0.58f && k <= 0.64f);
        if (ringBand) return even ? red : green;
        return even ? black : cream;
    };
    c.fill(circle(m, board), sectors);
    for (float k : {1.0f, 0.94f, 0.64f, 0.58f}) c.fill(ring(m, board * k, 2.0f), rgb(0xC0C0C0));
    c.fill(circle(m, board * 0.1f), green);
    c.fill(circle(m, board * 0.045f), red);
    c.fill(ring(m, board * 0.1f, 2.0f), rgb(0xC0C0C0));
    // a dart in the bull, coming from the lower right
    const Vec2 tip{m.x + 4, m.y - 4}, back{m.x + 150, m.y + 120};
    const Sdf barrel = capsule({tip.x + 30, tip.y + 24}, {tip.x + 92, tip.y + 74}, 16);
    const Sdf shaft = capsule({tip.x + 92, tip.y + 74}, back, 7);
    const Sdf point = capsule(tip, {tip.x + 30, tip.y + 24}, 4);
    const Sdf flights = unite(polygon({{back.x - 40, back.y - 32}, {back.x + 10, back.y - 30}, {back.x + 10, back.y + 6}}),
                              polygon({{back.x - 40, back.y - 32}, {back.x - 30, back.y + 18}, {back.x + 4, back.y + 10}}));
    const Sdf dart = unite({barrel, shaft, point, flights});
    c.glow(offset(dart, {-6, 8}), kInk.withAlpha(0.5f), 10);
    c.fill(grow(dart, 3), kInk);
    c.fill(point, rgb(0xD1D5DB));
    c.fill(shaft, rgb(0x9CA3AF));
    c.fill(barrel, vertical(rgb(0xE5E7EB), rgb(0x6B7280), tip.y + 20, tip.y + 80));
    c.fill(flights, vertical(kGold, kAmber, back.y - 32, back.y + 18));
    return c;
}

bool save(const Canvas& c, const std::filesystem::path& path) {
    if (c.savePng(path.string())) return true;
    std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sprites <out dir, e.g. scenes>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const char* dir : {"SpriteAtlas", "UI/Tutorial", "UI/Ready", "UI/Avatar", "UI/Splash"}) {
        std::filesystem::create_directories(out / dir);
    }
    bool ok = true;
    buttonAtlas(out / "SpriteAtlas", ok);
    distanceAtlas(out / "SpriteAtlas", ok);
    ok &= save(gesture(Gesture::Confirm), out / "UI/Tutorial/confirm.png");
    ok &= save(gesture(Gesture::Left), out / "UI/Tutorial/left.png");
    ok &= save(gesture(Gesture::Right), out / "UI/Tutorial/right.png");
    ok &= save(gesture(Gesture::Pause), out / "UI/Tutorial/pause.png");
    for (int f = 1; f <= 3; ++f) ok &= save(throwFrame(f), out / ("UI/Tutorial/throw_" + std::to_string(f) + ".png"));
    ok &= save(countdownWord("3", 256, 256, 180, 34), out / "UI/Ready/Count3.png");
    ok &= save(countdownWord("2", 256, 256, 180, 34), out / "UI/Ready/Count2.png");
    ok &= save(countdownWord("1", 256, 256, 180, 34), out / "UI/Ready/Count1.png");
    ok &= save(countdownPlate(512, 192, kWalnut.withAlpha(0.95f), kWalnutDeep.withAlpha(0.95f), kBrass, kGold),
               out / "UI/Ready/Ready.png");
    ok &= save(countdownPlate(448, 192, kOrange.light, kOrange.dark, kWhite.withAlpha(0.6f), kGold), out / "UI/Ready/Go.png");
    ok &= save(avatar(kBlue), out / "UI/Avatar/player1.png");
    ok &= save(avatar(kOrange), out / "UI/Avatar/player2.png");
    ok &= save(logo(), out / "UI/Splash/logo.png");
    std::printf("make_sprites: %s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
