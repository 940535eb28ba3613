/*
 * Builds figures out of triangles in fractions of a rect and maps them to turned screen points.
 * The add methods all end in addTriangle, which keeps the corner count a multiple of three.
 */
#include "engine/ui/shape.hpp"

#include <cmath>

#include "engine/core/reflection.hpp"

namespace fw {

void Shape::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c) {
  corners.insert(corners.end(), {a, b, c});
}

void Shape::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  addTriangle(a, b, c);
  addTriangle(a, c, d);
}

void Shape::addBand(const Vec2& a, const Vec2& b, float width) {
  const Vec2 d = b - a;
  const float n = glm::length(d);
  // Written as a negation so that a NaN length is refused along with a zero one; both would spoil
  // the division below.
  if (!(n > 0.0f)) return;
  const Vec2 side = Vec2(-d.y, d.x) * (0.5f * width / n);
  addQuad(a + side, b + side, b - side, a - side);
}

std::vector<Vec2> Shape::screenCorners(const Rect& rect) const {
  const Vec2 centre = rect.center();
  const float a = glm::radians(rotation);
  const float c = std::cos(a);
  const float s = std::sin(a);
  std::vector<Vec2> out;
  // A trailing incomplete triangle is dropped: 7 corners give 6 points.
  out.reserve(corners.size() - corners.size() % 3);
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    for (std::size_t k = i; k < i + 3; ++k) {
      // Screen y grows downwards, so this turn is clockwise as seen.
      const Vec2 d = rect.min() + corners[k] * rect.size() - centre;
      out.push_back(centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c));
    }
  }
  return out;
}

void Shape::reflect(Reflection& r) {
  reflectGraphic(r);
  r.field("rotation", rotation);
}

}  // namespace fw
