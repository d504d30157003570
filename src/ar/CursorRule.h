#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ar {

// How the game turns the right arm into a hand cursor, written down here so
// that a performer can put its hand where a wanted cursor position needs it.
//
// The game measures the arm in a body-local frame: camera space turned about
// the camera's x axis so that its forward axis follows the torso (neck minus
// body centre, seen from the side, tipped 6 cm toward the camera). In that
// frame the cursor's viewport position is
//   x = (shoulder.x - wrist.x) * gain + offsetX,  y = (wrist.y - shoulder.y) * gain + offsetY,
// each clamped to 0..1.
struct CursorRule {
  float gain = 2.0f;      // viewport units per metre of hand travel
  float offsetX = 0.55f;  // viewport x with the wrist level with the shoulder
  float offsetY = 0.4f;   // viewport y with the wrist level with the shoulder
  float tip = 0.06f;      // metres the torso direction is tipped toward the camera

  // Rotation from camera space into the body-local frame of a torso.
  glm::mat3 BodyLocal(glm::vec3 neck, glm::vec3 bodyCentre) const;

  // Cursor viewport position of a wrist and shoulder given in the body-local frame.
  glm::vec2 Viewport(glm::vec3 shoulderLocal, glm::vec3 wristLocal) const;

  // Body-local x and y of the wrist relative to the shoulder that put the
  // cursor at `viewport` (clamped to 0..1 first).
  glm::vec2 WristOffset(glm::vec2 viewport) const;
};

}  // namespace ar
