#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/math.hpp"

namespace fw {

// A finite size above zero.
inline bool positive(float v) { return std::isfinite(v) && v > 0.0f; }

inline std::string describe(const Vec3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

}  // namespace fw
