/*
 * Scales fixed fractions of height into joint heights and segment lengths. Thigh and shank are
 * differences of joint heights, so ankle height plus both gives hip height.
 */
#include "ar/BodyShape.h"

namespace ar {

BodyShape BodyShape::Make(float height, float shoulderWidth) {
  BodyShape s;
  s.height = height;
  s.shoulderWidth = shoulderWidth;
  s.upperArm = 0.186f * height;
  s.forearm = 0.146f * height;
  s.shoulderY = 0.818f * height;
  s.neckY = 0.853f * height;
  s.centreY = 0.530f * height;
  s.hipY = 0.510f * height;
  const float kneeY = 0.285f * height;
  s.ankleY = 0.039f * height;
  s.thigh = s.hipY - kneeY;
  s.shank = kneeY - s.ankleY;
  s.hipHalfWidth = 0.26f * shoulderWidth;
  return s;
}

}  // namespace ar
