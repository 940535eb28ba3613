/*
 * Checks how a Shape turns corners, held as fractions of a rect, into screen positions placed in
 * that rect and turned about its middle. Corners come out in the order they went in, three to a
 * triangle, and a band becomes two triangles. Each test builds its own Shape and needs no runtime.
 */
#include "engine/ui/shape.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

void expectNear(const Vec2& is, const Vec2& want) {
  EXPECT_NEAR(is.x, want.x, 1e-3f);
  EXPECT_NEAR(is.y, want.y, 1e-3f);
}

// An arrow pointing up: its tip at the top middle of its rect.
void upArrow(Shape& s) { s.addTriangle({0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}); }

TEST(Shape, CornersAreFractionsOfTheRect) {
  Shape s;
  upArrow(s);
  const std::vector<Vec2> c = s.screenCorners({200.0f, 100.0f, 100.0f, 100.0f});
  ASSERT_EQ(c.size(), 3u);
  expectNear(c[0], {250.0f, 100.0f});
  expectNear(c[1], {300.0f, 200.0f});
  expectNear(c[2], {200.0f, 200.0f});
}

TEST(Shape, TurnsClockwiseAsSeenAboutTheMiddle) {
  Shape s;
  upArrow(s);
  const Rect rect{200.0f, 100.0f, 100.0f, 100.0f};
  // The tip lies 50 above the middle (250, 150); a quarter turn clockwise, with y growing
  // downwards, puts it 50 to the right.
  s.rotation = 90.0f;
  expectNear(s.screenCorners(rect)[0], {300.0f, 150.0f});  // the tip points right
  s.rotation = -90.0f;
  expectNear(s.screenCorners(rect)[0], {200.0f, 150.0f});  // and left
  s.rotation = 180.0f;
  expectNear(s.screenCorners(rect)[0], {250.0f, 200.0f});  // and down
}

TEST(Shape, ABandHasItsWidthAcrossItsLength) {
  Shape s;
  // The width is a fraction too: 0.1 of 200 is 20, half on each side of y = 100.
  s.addBand({0.0f, 0.5f}, {1.0f, 0.5f}, 0.1f);
  s.addBand({0.3f, 0.3f}, {0.3f, 0.3f}, 0.1f);  // no length: nothing
  const std::vector<Vec2> c = s.screenCorners({0.0f, 0.0f, 200.0f, 200.0f});
  ASSERT_EQ(c.size(), 6u);
  float top = 1e9f;
  float bottom = -1e9f;
  for (const Vec2& p : c) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    EXPECT_TRUE(p.x == 0.0f || p.x == 200.0f) << p.x;
  }
  EXPECT_NEAR(top, 90.0f, 1e-3f);
  EXPECT_NEAR(bottom, 110.0f, 1e-3f);
}

TEST(Shape, AnUnfinishedTriangleIsNotDrawn) {
  Shape s;
  upArrow(s);
  s.corners.push_back({0.0f, 0.0f});
  EXPECT_EQ(s.screenCorners({0.0f, 0.0f, 10.0f, 10.0f}).size(), 3u);
}

}  // namespace
}  // namespace fw
