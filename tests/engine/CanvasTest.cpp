// The canvas of 2D controls: layout from anchors and the canvas scaler, the
// controls under a screen point, fills, screen-to-local points and the draw
// list the desktop renderer walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasDrawList.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "support/WorldFixture.h"

namespace {

using engine::Canvas;
using engine::Control;
using engine::FillMethod;
using engine::Image;
using engine::Rect;
using engine::SceneObject;
using engine::vec2;

// Builds small canvases in a world and compares the resulting screen rectangles, hit lists and
// draw items with values worked out by hand. Most tests share the fixture's canvas, whose scale
// turns canvas units into pixels, and set layout fields directly on controls placed under it.
// Rectangles are read straight after those writes with no frame run in between, so layout must
// follow the current field values. This helper compares the two corners within a thousandth of a
// pixel, since the scale and anchor arithmetic is in floats.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f) << what;
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f) << what;
}

class CanvasTest : public test::WorldFixture {
 protected:
  // A 1920x1080 design shown on a 960x540 screen: half a pixel per unit.
  CanvasTest() {
    // Width and height both give a ratio of 0.5 (960 of 1920, 540 of 1080), so the scale is 0.5
    // whatever the canvas's match value is. Tests that need the two ratios to differ set another
    // screen size.
    world.SetScreenSize(960, 540);
    canvas = &world.CreateObject("CanvasGame").Add<Canvas>();
  }

  template <class T = Image>
  T& Add(const std::string& name, SceneObject* parent = nullptr) {
    // Without a parent the control goes directly under the fixture's canvas. The world owns the
    // object and the caller gets only a reference. Creation order matters: a later sibling is
    // drawn over an earlier one, which the hit and draw list tests rely on.
    return world.CreateObject(name, parent ? parent : &canvas->object()).Add<T>();
  }

  Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, ScalerFollowsWidthHeightOrTheLogBlendOfBoth) {
  world.SetScreenSize(1080, 1080);  // width ratio 0.5625, height ratio 1
  struct Case {
    float match, scale;
  } cases[] = {{0.0f, 0.5625f}, {1.0f, 1.0f}, {0.5f, 0.75f}};
  // The blend is taken between the logarithms of the ratios, so a match of 0.5 gives their
  // geometric mean: the square root of 0.5625 times 1 is 0.75. A plain average would give 0.78125
  // and fail. The canvas rectangle stays at the full 1080 pixels for each match, because its size
  // in units changes inversely to the scale.
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.match;
    ExpectRect(canvas->ScreenRect(), {{0, 0}, {1080, 1080}}, "canvas covers the screen");
  }
  canvas->scaleWithScreenSize = false;
  EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, AnchorsPivotAndSizeResolveToScreenRectangles) {
  struct Case {
    const char* name;
    vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // pixels at half a pixel per unit
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {{405, 232.5f}, {555, 307.5f}}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {960, 540}}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}, {{50, 25}, {910, 515}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {40, 80}, {200, 100}, {{20, 40}, {120, 90}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-40, -80}, {200, 100}, {{840, 450}, {940, 500}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 60}, {{0, 10}, {960, 40}}},
  };
  // sizeDelta is added to the span between the anchors, so it is the whole size when they coincide
  // and an inset or outset when they don't. For the insets case the width is 1920 - 200 = 1720
  // units, centred from 100 to 1820, which is 50 to 910 pixels. In the top-right case the pivot
  // lies at (1880, 1000) units, so the rectangle ends at (940, 500) pixels and extends 100 by 50
  // pixels left and down.
  for (const Case& c : cases) {
    Image& image = Add(c.name);
    image.anchorMin = c.anchorMin;
    image.anchorMax = c.anchorMax;
    image.pivot = c.pivot;
    image.anchoredPosition = c.position;
    image.sizeDelta = c.sizeDelta;
    ExpectRect(image.ScreenRect(), c.screen, c.name);
  }
}

TEST_F(CanvasTest, LocalScaleScalesAboutThePivotAndCarriesTheChildren) {
  Image& panel = Add("Panel");
  panel.pivot = {0, 0};
  panel.sizeDelta = {400, 200};  // bottom-left corner at the screen centre (480, 270)
  // The pivot is the bottom-left corner, so that corner stays put and the panel grows right and
  // up: 400 x 2 is 800 units or 400 pixels wide, 200 x 0.5 is 100 units or 50 pixels high.
  panel.SetLocalScale({2, 0.5f, 1});
  ExpectRect(panel.ScreenRect(), {{480, 270}, {880, 320}}, "panel");

  Image& child = Add("Child", &panel.object());
  child.anchorMin = child.anchorMax = {1, 1};  // the panel's top-right corner
  child.pivot = {1, 1};
  child.sizeDelta = {100, 100};
  // The child inherits the panel's scale on each axis: 100 units become 200 by 50, or 100 by 25
  // pixels, measured back from the panel's top-right corner at (880, 320).
  ExpectRect(child.ScreenRect(), {{780, 295}, {880, 320}}, "child");
  // Half a unit per pixel and the panel's scale: a size-independent check.
  EXPECT_EQ(child.size(), vec2(100, 100));
}

TEST_F(CanvasTest, LocalPositionIsThePivotFromTheParentsPivot) {
  Image& cursor = Add("Cursor");
  cursor.anchorMin = cursor.anchorMax = {0, 0};  // anchored at the bottom-left
  cursor.sizeDelta = {10, 10};
  // Local position ignores the anchors, so setting it has to solve for anchoredPosition. The
  // canvas's pivot is its centre, (960, 540) units, while this control's anchor is the bottom-left
  // corner, and the difference is added.
  cursor.SetLocalPosition({100, -50});
  EXPECT_EQ(cursor.anchoredPosition, vec2(1060, 490));  // 960 + 100, 540 - 50 canvas units
  EXPECT_EQ(cursor.localPosition(), vec2(100, -50));
  EXPECT_EQ(cursor.ScreenRect().center(), vec2(530, 245));
  EXPECT_EQ(cursor.screenPosition(), vec2(530, 245));
}

TEST_F(CanvasTest, ScreenPointToLocalPointThroughTheCameraPlacesAControlUnderIt) {
  auto& camera = world.CreateObject("UICamera").Add<engine::Camera>();
  canvas->worldCamera = &camera;
  Image& cursor = Add("Cursor");
  // The two corners and an off-centre point catch a wrong origin or scale that the centre alone
  // would hide. The local point is relative to the canvas's pivot, which is what SetLocalPosition
  // expects of a direct child.
  for (vec2 screen : {vec2(0, 0), vec2(123, 456), vec2(960, 540)}) {
    vec2 local;
    ASSERT_TRUE(engine::ScreenPointToLocalPoint(*canvas, screen, &camera, local));
    cursor.SetLocalPosition(local);
    EXPECT_NEAR(cursor.ScreenRect().center().x, screen.x, 1e-3f);
    EXPECT_NEAR(cursor.ScreenRect().center().y, screen.y, 1e-3f);
  }
  // A control scaled to nothing has no local point.
  cursor.SetLocalScale({0, 1, 1});
  // A zero x scale maps every local x to the same place, so the mapping cannot be inverted and the
  // call reports false.
  vec2 local;
  EXPECT_FALSE(engine::ScreenPointToLocalPoint(cursor, {10, 10}, &camera, local));
}

TEST_F(CanvasTest, TopmostControlUnderAPointIsTheLastDrawn) {
  Image& back = Add("Back");
  back.sizeDelta = {800, 800};
  Image& front = Add("Front");  // a later sibling lies on top
  front.sizeDelta = {400, 400};
  Image& badge = Add("Badge", &back.object());  // a child of the lower sibling
  badge.sizeDelta = {100, 100};
  Image& cursor = Add("Cursor");
  cursor.raycastTarget = false;  // the cursor never hides what it points at
  const vec2 centre(480, 270);

  std::vector<engine::Graphic*> hits;
  // Drawing goes depth first: Back, Badge, Front. Hits come in the reverse order, so Badge beats
  // its parent but loses to Front, a later sibling of that parent. Cursor is drawn last and also
  // covers the centre, yet is left out as it is no raycast target.
  ASSERT_EQ(canvas->Raycast(centre, hits), 3);
  EXPECT_EQ(hits, (std::vector<engine::Graphic*>{&front, &badge, &back}));
  EXPECT_EQ(canvas->Topmost(centre), &front);

  front.SetEnabled(false);  // a disabled image catches nothing
  EXPECT_EQ(canvas->Topmost(centre), &badge);
  back.object().SetActive(false);  // nor does anything under an inactive object
  EXPECT_EQ(canvas->Topmost(centre), nullptr);
  // The vector still holds three hits from the earlier call, so Raycast has to clear it even when
  // it finds nothing.
  EXPECT_EQ(canvas->Raycast(centre, hits), 0);
  EXPECT_TRUE(hits.empty());

  back.object().SetActive(true);
  // Back covers x from 280 to 680 pixels and Badge from 455 to 505, so x = 630 meets only Back.
  // Front is still disabled here.
  EXPECT_EQ(canvas->Topmost({480 + 150, 270}), &back);  // outside the badge, inside the back
  EXPECT_EQ(canvas->Topmost({0, 0}), nullptr);
}

// A plain object between controls (a group with no control of its own)
// passes its parent's frame on: its images are found, nothing breaks.
TEST_F(CanvasTest, AnObjectWithoutAControlPassesItsParentsFrameOn) {
  SceneObject& group = world.CreateObject("Group", &canvas->object());
  Image& inside = Add("Inside", &group);
  inside.sizeDelta = {200, 200};
  EXPECT_EQ(canvas->Topmost({480, 270}), &inside);
  EXPECT_EQ(canvas->Topmost({480 + 60, 270}), nullptr);  // 100 units = 50 pixels from the centre
}

TEST_F(CanvasTest, FillsResolveToTheRectangleOfTheirFilledPart) {
  const Rect r{{100, 100}, {300, 200}};  // centre (200, 150)
  struct Case {
    FillMethod method;
    float amount;
    Rect filled;
  } cases[] = {
      {FillMethod::None, 0.3f, r},
      {FillMethod::Horizontal, 0.25f, {{100, 100}, {150, 200}}},
      {FillMethod::Vertical, 0.6f, {{100, 100}, {300, 160}}},
      {FillMethod::Radial360, 0.125f, {{200, 150}, {300, 200}}},  // 12 to half past one: top-right quarter
      {FillMethod::Radial360, 0.25f, {{200, 150}, {300, 200}}},   // up to 3 o'clock
      {FillMethod::Radial360, 0.375f, {{200, 100}, {300, 200}}},  // past the bottom-right corner's line
      {FillMethod::Radial360, 0.5f, {{200, 100}, {300, 200}}},    // the right half
      {FillMethod::Radial360, 0.75f, r},
      {FillMethod::Radial360, 1.5f, r},                           // limited to a full turn
      {FillMethod::Radial360, 0.0f, {{200, 150}, {200, 150}}},    // nothing
  };
  // A radial fill runs clockwise from 12 o'clock, and its result is a rectangle bounding the
  // filled part, not the wedge itself. It therefore grows in quarters: 0.125 and 0.25 share one
  // rectangle, and 0.75 already needs the whole of r because the filled part reaches all four
  // sides. An amount of 0 collapses to the centre point rather than to a corner.
  for (const Case& c : cases)
    ExpectRect(Image::FilledPart(r, c.method, c.amount), c.filled,
               "method " + std::to_string(static_cast<int>(c.method)) + " amount " + std::to_string(c.amount));

  Image& ring = Add("CursorProgress");
  ring.sizeDelta = {200, 200};  // (430, 220) to (530, 320) on the screen
  ring.fillMethod = FillMethod::Radial360;
  ring.SetFillAmount(0.25f);
  ExpectRect(ring.FilledScreenRect(), {{480, 270}, {530, 320}}, "ring");
  // IsFilledAt tests the angle around the centre (480, 270). A quarter fill ends at 90 degrees;
  // the first point is at about 34, the second at about 326 and the third at about 146.
  EXPECT_TRUE(ring.IsFilledAt({500, 300}));   // top-right: filled
  EXPECT_FALSE(ring.IsFilledAt({460, 300}));  // top-left
  EXPECT_FALSE(ring.IsFilledAt({500, 240}));  // bottom-right
  // 0.8 of a turn ends at 288 degrees, which takes in the bottom-left quarter but stops short of
  // 12 o'clock.
  ring.SetFillAmount(0.8f);
  EXPECT_TRUE(ring.IsFilledAt({460, 240}));   // bottom-left, at 225 degrees
  EXPECT_FALSE(ring.IsFilledAt({470, 315}));  // just left of 12 o'clock, at about 347 degrees
}

TEST_F(CanvasTest, DrawListWalksCanvasesBySortingOrderAndControlsInHierarchyOrder) {
  auto& overlay = world.CreateObject("Overlay").Add<Canvas>();
  overlay.sortingOrder = 5;
  Image& fade = Add("Fade", &overlay.object());
  fade.anchorMin = {0, 0};
  fade.anchorMax = {1, 1};
  fade.sizeDelta = {0, 0};
  fade.color = engine::Color{0, 0, 0, 0.5f};

  Image& panel = Add("Panel");
  auto& label = Add<engine::Text>("Label", &panel.object());
  label.text = "Игрок 2";
  label.fontSize = 40;
  label.alignment = engine::TextAlignment::MiddleCenter;
  Image& hidden = Add("Hidden");
  hidden.SetEnabled(false);
  panel.fillMethod = FillMethod::Radial360;
  // Written straight to the field, so the out-of-range 2 stays there until the draw list is
  // collected; the item must carry it limited to 1.
  panel.fillAmount = 2.0f;
  // Changed after both canvases have their controls: Collect must sort by the current value, not
  // by creation order or the earlier 5. Fade then comes first, followed by the game canvas with
  // Panel before its child Label, and the disabled Hidden gives no item.
  overlay.sortingOrder = -1;  // now below the game canvas

  engine::CanvasDrawList list;
  list.Collect(world);
  const auto& items = list.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic, &fade);
  EXPECT_EQ(items[0].color.a, 0.5f);
  ExpectRect(items[0].screenRect, {{0, 0}, {960, 540}}, "fade");
  EXPECT_EQ(items[1].graphic, &panel);
  EXPECT_EQ(items[1].fill, FillMethod::Radial360);
  EXPECT_EQ(items[1].fillAmount, 1.0f);
  EXPECT_EQ(items[2].kind, engine::CanvasItem::Kind::Text);
  EXPECT_EQ(items[2].text, "Игрок 2");
  EXPECT_EQ(items[2].fontSize, 20.0f);  // 40 units at half a pixel per unit
  EXPECT_EQ(items[2].alignment, engine::TextAlignment::MiddleCenter);

  overlay.SetEnabled(false);
  // Collecting again into the same list must replace the old items. Disabling the canvas removes
  // Fade although the image itself is still enabled, leaving Panel and Label.
  list.Collect(world);
  EXPECT_EQ(list.items().size(), 2u);
}

TEST_F(CanvasTest, SceneFilesDescribeCanvasesImagesAndTexts) {
  const char* scene = R"({"objects": [
    {"name": "UICamera", "behaviours": [{"type": "Camera"}]},
    {"name": "CanvasGame",
     "behaviours": [{"type": "Canvas", "referenceResolution": [960, 1080], "matchWidthOrHeight": 1,
                     "sortingOrder": 2, "worldCamera": "UICamera"}],
     "children": [
       {"name": "CursorProgress", "scale": [2, 2, 1],
        "behaviours": [{"type": "Image", "sprite": "SpriteAtlas/ButtonAtlas#CursorProgress",
                        "fillMethod": 3, "fillAmount": 0.5, "color": [1, 1, 1, 0.5], "raycastTarget": false,
                        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
                        "anchoredPosition": [10, 20], "sizeDelta": [50, 50]}]},
       {"name": "Label", "behaviours": [{"type": "Text", "text": "Счёт", "fontSize": 40, "alignment": 5}]}]}]})";
  const auto result = world.LoadSceneText(scene, "Canvas.json");
  ASSERT_TRUE(result.ok) << result.error;
  // The fixture also made an object called CanvasGame, so the checks from here on use the canvas
  // found after loading and not the fixture's member.
  auto* loaded = world.Find("CanvasGame")->Get<Canvas>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->worldCamera.get(), world.Find("UICamera")->Get<engine::Camera>());
  // At this scale the 960-pixel screen is 1920 units wide, twice the reference width, because only
  // the height decides. The ring's expected width below builds on that: 1920 + 50 units, doubled
  // by its own scale and halved by the canvas.
  EXPECT_EQ(loaded->scaleFactor(), 0.5f);  // follows the height: 540 of 1080
  auto* ring = world.Find("CanvasGame/CursorProgress")->Get<Image>();
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring->sprite, nullptr);
  EXPECT_EQ(ring->sprite->size(), vec2(160, 160));
  EXPECT_EQ(ring->fillMethod, FillMethod::Radial360);
  EXPECT_FALSE(ring->raycastTarget);
  // Stretched along the bottom, 10 and 20 units in, scaled twice about the pivot:
  // one pixel per unit.
  ExpectRect(ring->ScreenRect(), {{5, 10}, {5 + 1920 + 50, 10 + 50}}, "ring");
  // The anchors must collapse to one point as well: had they stayed stretched, the parent's 1920
  // units would still be part of the width and the size could not equal the sprite's.
  ring->SetNativeSize();
  EXPECT_EQ(ring->anchorMax, ring->anchorMin);
  EXPECT_EQ(ring->size(), vec2(160, 160));
  auto* label = world.Find("CanvasGame/Label")->Get<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Счёт");
  // Alignment 5 reads as rows of three, 5 = 1 x 3 + 2, giving vertical 1 and horizontal 2.
  EXPECT_EQ(label->horizontal(), 2);
  EXPECT_EQ(label->vertical(), 1);

  const char* broken = R"({"objects": [{"name": "C", "behaviours": [{"type": "Canvas"}], "children": [
    {"name": "I", "behaviours": [{"type": "Image", "sprite": "SpriteAtlas/ButtonAtlas#NoSuch"}]}]}]})";
  // An unknown sprite makes the whole load fail instead of leaving an image without one, and the
  // error must quote the full sprite path so that the bad entry can be found in the scene file.
  const auto refused = world.LoadSceneText(broken, "Broken.json");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("no sprite 'SpriteAtlas/ButtonAtlas#NoSuch'"), std::string::npos) << refused.error;
}

}  // namespace
