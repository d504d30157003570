/*
 * Builds the stick person and the arrow by uniting capsules and circles. Body measures are
 * fractions of the height, so a figure keeps its proportions at any size, and both arms start from
 * the point that shoulder returns.
 */
#include "Figures.h"

#include <cmath>

namespace tools {

Vec2 shoulder(float x, float footY, float h) { return {x, footY - h * 0.66f}; }

Arm hangingArm(float x, float footY, float h, float side) {
    const Vec2 s = shoulder(x, footY, h);
    return {{s.x + side * h * 0.11f, s.y + h * 0.16f}, {s.x + side * h * 0.14f, s.y + h * 0.32f}};
}

Person person(float x, float footY, float h, const Arm* left, const Arm* right) {
    const float w = h * 0.075f;  // stroke width
    const Vec2 hip{x, footY - h * 0.36f}, neck{x, footY - h * 0.70f};
    const Vec2 s = shoulder(x, footY, h);
    // The legs end half a stroke above footY so that their round ends just touch it.
    const Sdf body = unite({circle({x, footY - h * 0.88f}, h * 0.1f), capsule(neck, hip, w * 1.15f),
                            capsule(hip, {x - h * 0.13f, footY - w / 2}, w), capsule(hip, {x + h * 0.13f, footY - w / 2}, w)});
    const auto makeArm = [&](const Arm* a, float side) {
        const Arm arm = a ? *a : hangingArm(x, footY, h, side);
        return unite({capsule(s, arm.elbow, w), capsule(arm.elbow, arm.hand, w), circle(arm.hand, w * 0.62f)});
    };
    return {body, makeArm(left, -1), makeArm(right, 1)};
}

Sdf arrow(Vec2 from, Vec2 to, float width, float head) {
    const float dx = to.x - from.x, dy = to.y - from.y, l = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / l, uy = dy / l;
    const Vec2 back{to.x - ux * head, to.y - uy * head};
    // The barbs start `head` pixels back from the tip and as far to each side, so they meet the
    // shaft at 45 degrees. The two end points must differ, since the direction is divided by their
    // distance.
    const Vec2 a{back.x - uy * head, back.y + ux * head}, b{back.x + uy * head, back.y - ux * head};
    return unite({capsule(from, to, width), capsule(a, to, width), capsule(b, to, width)});
}

}  // namespace tools
