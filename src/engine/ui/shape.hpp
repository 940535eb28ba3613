#pragma once

#include <vector>

#include "engine/ui/graphic.hpp"

namespace fw {

// A flat figure of one colour in its object's rect: triangles whose corners
// are fractions of the rect ((0, 0) its top left, (1, 1) its bottom right),
// turned by rotation about the rect's middle. An arrow, a marker or a small
// map is a handful of these, drawn in the same batch as the rest of the UI.
// Shapes do not stop pointer presses unless raycastTarget is switched on.
class Shape : public Graphic {
  FW_COMPONENT(Shape)

 public:
  Shape() { raycastTarget = false; }

  std::vector<Vec2> corners;  // three a triangle, fractions of the rect
  float rotation = 0.0f;      // degrees, clockwise on the screen

  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c);
  // Two triangles, corners in order round the quad.
  void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);
  // A straight band of that width (a fraction of the rect's width) from a to b.
  void addBand(const Vec2& a, const Vec2& b, float width);

  // The corners on the screen for a rect placed there, turned.
  std::vector<Vec2> screenCorners(const Rect& rect) const;

  void reflect(Reflection& r) override;
};

}  // namespace fw
