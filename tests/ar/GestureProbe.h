#pragma once

// Test-side stand-ins for how the game reads a body: the body-local frame, the
// hand cursor and the throw and hold-pose rules, written out from the game's
// rules so that the performer can be checked against them without the input
// layer.

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ar/SkeletonMap.h"

namespace probe {

using ar::SkeletonPointName;

struct Body {
  std::array<glm::vec3, 15> pos{};  // body-local
  std::array<bool, 15> tracked{};
  const glm::vec3& operator[](SkeletonPointName j) const { return pos[static_cast<std::size_t>(j)]; }
  bool T(SkeletonPointName j) const { return tracked[static_cast<std::size_t>(j)]; }
};

// Camera-space joints into the torso-following frame (3D-valid flags as tracked).
inline Body ToLocal(const ar::SkeletonMap& skeleton) {
  Body b;
  std::array<glm::vec3, 15> origin{};
  for (auto [joint, s] : skeleton) {
    origin[static_cast<std::size_t>(joint)] = s.coord3D;
    b.tracked[static_cast<std::size_t>(joint)] = s.valid3D;
  }
  const glm::vec3 d = origin[1] - origin[14];
  const glm::vec3 f = glm::normalize(glm::vec3(0.0f, -(d.z + 0.06f), d.y));
  for (std::size_t i = 0; i < 15; ++i) {
    const glm::vec3 p = origin[i];
    b.pos[i] = {p.x, f.z * p.y - f.y * p.z, f.y * p.y + f.z * p.z};
  }
  return b;
}

inline float Angle(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 na = glm::length(a) > 1e-5f ? glm::normalize(a) : glm::vec3(0.0f);
  const glm::vec3 nb = glm::length(b) > 1e-5f ? glm::normalize(b) : glm::vec3(0.0f);
  return glm::degrees(std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)));
}

// Pose tests of the hold gestures.
inline bool RaisePose(const Body& b) {
  using J = SkeletonPointName;
  return b.T(J::Right_Wrist) && b.T(J::Right_Shoulder) && b[J::Right_Wrist].y - b[J::Right_Shoulder].y >= 0.05f;
}
inline bool SelectRightPose(const Body& b) {
  using J = SkeletonPointName;
  const glm::vec3 w = b[J::Right_Wrist], s = b[J::Right_Shoulder];
  return b.T(J::Right_Wrist) && b.T(J::Right_Shoulder) && w.y < s.y && w.x - s.x <= -0.05f &&
         (w.y - s.y) / (w.x - s.x) <= 1.04f;
}
inline bool SelectLeftPose(const Body& b) {
  using J = SkeletonPointName;
  const glm::vec3 w = b[J::Left_Wrist], s = b[J::Left_Shoulder];
  return b.T(J::Left_Wrist) && b.T(J::Left_Shoulder) && w.y < s.y && w.x - s.x >= 0.05f &&
         (w.y - s.y) / (w.x - s.x) >= -1.04f;
}

// Longest unbroken run of frames in which a pose test held, in seconds.
struct Hold {
  double since = -1.0;
  double longest = 0.0;
  void Step(double now, bool inPose) {
    if (!inPose) {
      since = -1.0;
      return;
    }
    if (since < 0.0) since = now;
    longest = std::max(longest, now - since);
  }
};

// The throw's state machine, reset at once after each completion.
struct Dart {
  int state = 0;
  glm::vec3 jp{0.0f}, jp2{0.0f};
  double timestamp = 0.0;
  float data = 0.0f;
  int throws = 0;       // times progress 0.5 was reached
  int completions = 0;
  double lastThrow = -1.0;

  void Start(double now, glm::vec3 w, glm::vec3 e) {
    jp = w;
    jp2 = e;
    timestamp = now;
    ++state;
  }
  void Step(double now, const Body& b) {
    using J = SkeletonPointName;
    const glm::vec3 W = b[J::Right_Wrist], E = b[J::Right_Elbow], S = b[J::Right_Shoulder];
    const glm::vec3 F = W - E, F0 = jp - jp2;
    const double age = now - timestamp;
    const float elbow = Angle(W - E, S - E);
    switch (state) {
      case 0:
        if (b.T(J::Right_Wrist) && b.T(J::Right_Elbow) && W.y - E.y >= 0.075f) {
          Start(now, W, E);
          data = F.z;
        } else {
          state = 0;
        }
        return;
      case 1: {
        const float dot = F.z;
        const float a3 = Angle(F0, F);
        const float a2 = Angle({F0.x, 0.0f, F0.z}, {F.x, 0.0f, F.z});
        const float a1 = Angle({0.0f, F0.y, F0.z}, {0.0f, F.y, F.z});
        const float a4 = Angle(F, {0.0f, 0.0f, 1.0f});
        if (dot < data && a3 >= 10.0f) { state = 0; return; }
        if (age >= 0.5) { state = 0; return; }
        if (dot <= 0.0f || dot <= data) return;
        if (a4 > 70.0f) return;
        if (std::abs(static_cast<double>(W.x - jp.x)) >= 0.1) return;
        if (a2 < 12.5f && a1 < 12.5f) return;
        if (W.z - jp.z < 0.08f) return;
        ++throws;
        lastThrow = now;
        data = elbow;
        Start(now, W, E);
        return;
      }
      case 2:
        if (elbow >= data) { jp = W; jp2 = E; data = elbow; }
        if (age >= 0.1) Start(now, W, E);
        return;
      case 3:
        if (elbow <= 85.0f || elbow - data <= -7.5f) {
          ++completions;
          state = 0;
        }
        return;
      default:
        return;
    }
  }
};

// The hand cursor: moving means of the last seven shoulder and wrist samples.
struct Cursor {
  std::deque<glm::vec3> wrist, shoulder;
  glm::vec2 Step(const Body& b) {
    using J = SkeletonPointName;
    if (wrist.size() > 6) wrist.pop_front();
    if (shoulder.size() > 6) shoulder.pop_front();
    wrist.push_back(b[J::Right_Wrist]);
    shoulder.push_back(b[J::Right_Shoulder]);
    glm::vec3 h(0.0f), c(0.0f);
    for (auto& p : wrist) h += p;
    for (auto& p : shoulder) c += p;
    h /= static_cast<float>(wrist.size());
    c /= static_cast<float>(shoulder.size());
    return {std::clamp((c.x - h.x) * 2.0f + 0.55f, 0.0f, 1.0f), std::clamp((h.y - c.y) * 2.0f + 0.4f, 0.0f, 1.0f)};
  }
};

}  // namespace probe
