#pragma once

namespace ar {

// Proportions of a standing adult, from body height and shoulder width
// (segment lengths after the usual anthropometric fractions of height).
// Heights are above the floor, in metres.
struct BodyShape {
  float height = 1.75f;         // metres, floor to head top
  float shoulderWidth = 0.38f;  // metres between the two shoulder joints

  float upperArm = 0.0f;   // shoulder to elbow
  float forearm = 0.0f;    // elbow to wrist
  float thigh = 0.0f;      // hip to knee
  float shank = 0.0f;      // knee to ankle
  float neckY = 0.0f;
  float shoulderY = 0.0f;
  float centreY = 0.0f;    // the body centre: middle of the pelvis
  float hipY = 0.0f;
  float ankleY = 0.0f;
  float hipHalfWidth = 0.0f;  // body centre to each hip joint, sideways

  float ArmLength() const { return upperArm + forearm; }

  // A shape of the given height and shoulder width (both metres).
  static BodyShape Make(float height, float shoulderWidth);
};

}  // namespace ar
