#pragma once
// Shapes the pictures share: a stick person and arrows.

#include "Shapes.h"

namespace tools {

// Where a stick person's arm goes: elbow and hand, in pixels.
struct Arm { Vec2 elbow, hand; };

// A stick person standing with feet on `footY`, centred on `x`, `height`
// pixels tall; `left` and `right` are the arms as seen in the picture
// (none given: hanging down). Body without the arms, and each arm.
struct Person {
    Sdf body, leftArm, rightArm;
    Sdf all() const { return unite({body, leftArm, rightArm}); }
};
Person person(float x, float footY, float height, const Arm* left = nullptr, const Arm* right = nullptr);

// The shoulder and the hanging arms' points of a person, for posing.
Vec2 shoulder(float x, float footY, float height);
Arm hangingArm(float x, float footY, float height, float side);  // side -1 left, +1 right

// An arrow from `from` to `to` with a chevron head.
Sdf arrow(Vec2 from, Vec2 to, float width, float head);

}  // namespace tools
