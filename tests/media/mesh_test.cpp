/*
 * Checks the mesh generators, the bounds type and meshes that are a range of another mesh. A table
 * of cases runs through two parameterised tests, one comparing counts and extents with known
 * values, the other checking every triangle's winding against the normals. The road strip tests
 * then look at what the table can't show: mitred corners, texture coordinates, slopes and awkward
 * point lists. They rely on the strip storing its vertices in pairs, left edge then right, so
 * point i owns vertices 2i and 2i + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/media/mesh.hpp"

namespace fw::test {
namespace {

struct MeshCase {
  const char* name;
  std::function<std::unique_ptr<Mesh>()> make;
  std::size_t vertices;
  std::size_t triangles;
  Vec3 min;
  Vec3 max;
  bool closed;  // a convex solid around its bounds' centre
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

// Left unnormalised on purpose: the direction follows the order of the corners, and the length is
// twice the triangle's area, so a degenerate triangle shows up as a length near zero.
Vec3 faceNormal(const Mesh& m, std::size_t tri) {
  const Vec3& a = m.vertices[m.indices[3 * tri]].position;
  const Vec3& b = m.vertices[m.indices[3 * tri + 1]].position;
  const Vec3& c = m.vertices[m.indices[3 * tri + 2]].position;
  return glm::cross(b - a, c - a);
}

Vec3 centroid(const Mesh& m, std::size_t tri) {
  Vec3 sum(0.0f);
  for (int k = 0; k < 3; ++k) sum += m.vertices[m.indices[3 * tri + k]].position;
  return sum / 3.0f;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class MeshGeneratorTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshGeneratorTest, CountsAndBounds) {
  const MeshCase& c = GetParam();
  auto mesh = c.make();
  EXPECT_EQ(mesh->vertices.size(), c.vertices);
  EXPECT_EQ(mesh->triangleCount(), c.triangles);
  EXPECT_EQ(mesh->indices.size() % 3, 0u);
  expectNear(mesh->bounds().min, c.min);
  expectNear(mesh->bounds().max, c.max);
}

TEST_P(MeshGeneratorTest, IndicesNormalsAndFrontFacesAgree) {
  const MeshCase& c = GetParam();
  auto mesh = c.make();
  // Asserted rather than expected, because the loops below use these indices to read vertices.
  for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
  for (const Vertex& v : mesh->vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_TRUE(mesh->bounds().contains(v.position));
  }
  const Vec3 centre = mesh->bounds().center();
  for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
    const Vec3 n = faceNormal(*mesh, t);
    ASSERT_GT(glm::length(n), 1e-7f) << "triangle " << t << " is degenerate";
    // The winding agrees with the normals of its corners...
    for (int k = 0; k < 3; ++k) {
      // A smooth normal may lean away from the flat face, so a positive dot product is asked for,
      // not equality.
      EXPECT_GT(glm::dot(n, mesh->vertices[mesh->indices[3 * t + k]].normal), 0.0f) << "triangle " << t;
    }
    // ...and, on a solid, faces outward.
    if (c.closed) {
      // The centre of a convex solid lies behind each face, so the way from it to a face's
      // centroid must run along the outward normal. On a flat strip the centre lies in the surface
      // itself and the test would mean nothing.
      EXPECT_GT(glm::dot(n, centroid(*mesh, t) - centre), 0.0f) << "triangle " << t;
    }
  }
}

// The counts follow from the grids. A cylinder of 16 segments has 4 * 16 = 64 triangles; one asked
// for a single segment is raised to three, giving 4 * 3 = 12 and the extents of a triangular prism
// with a corner on +X. The sphere has 17 * 9 = 153 vertices, and 16 * 8 * 2 = 256 triangles less
// the 32 that would collapse at the poles, 224. The bent road reaches x = -1 and z = 11 because
// its outer corner is mitred.
INSTANTIATE_TEST_SUITE_P(
    Generators, MeshGeneratorTest,
    ::testing::Values(
        MeshCase{"box", [] { return Mesh::box("Box", Vec3(2, 4, 6)); }, 24, 12, Vec3(-1, -2, -3), Vec3(1, 2, 3), true},
        MeshCase{"cylinder", [] { return Mesh::cylinder("Pole", 1.0f, 2.0f, 16); }, 68, 64, Vec3(-1), Vec3(1), true},
        MeshCase{"thinCylinder", [] { return Mesh::cylinder("Post", 0.5f, 3.0f, 1); }, 16, 12,
                 Vec3(-0.5f * std::cos(glm::radians(60.0f)), -1.5f, -0.5f * std::sin(glm::radians(120.0f))),
                 Vec3(0.5f, 1.5f, 0.5f * std::sin(glm::radians(120.0f))), true},
        MeshCase{"sphere", [] { return Mesh::sphere("Ball", 2.0f, 16, 8); }, 153, 224, Vec3(-2), Vec3(2), true},
        MeshCase{"plane", [] { return Mesh::plane("Ground", 10.0f, 4.0f, 2); }, 9, 8, Vec3(-5, 0, -2), Vec3(5, 0, 2),
                 false},
        MeshCase{"straightRoad",
                 [] { return Mesh::roadStrip("Road", {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20)}, 4.0f); }, 6, 4,
                 Vec3(-2, 0, 0), Vec3(2, 0, 20), false},
        MeshCase{"bentRoad",
                 [] { return Mesh::roadStrip("Bend", {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)}, 2.0f); }, 6,
                 4, Vec3(-1, 0, 0), Vec3(10, 0, 11), false},
        MeshCase{"climbingRoad", [] { return Mesh::roadStrip("Ramp", {Vec3(0, 0, 0), Vec3(0, 5, 10)}, 2.0f); }, 4, 2,
                 Vec3(-1, 0, 0), Vec3(1, 5, 10), false}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

// Distance in the ground plane from p to the infinite line through a and b.
float distanceToLine(const Vec3& p, const Vec3& a, const Vec3& b) {
  // With d at unit length, the 2D cross product is the distance itself, so a and b must differ in
  // x or z. For p = (-1.5, 0, 11.5) and the line from the origin to (0, 0, 10), d = (0, 1) and the
  // result is 1.5.
  const Vec2 d = glm::normalize(Vec2(b.x - a.x, b.z - a.z));
  const Vec2 v(p.x - a.x, p.z - a.z);
  return std::abs(d.x * v.y - d.y * v.x);
}

TEST(RoadStripTest, KeepsItsWidthThroughABend) {
  const std::vector<Vec3> line{Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(20, 0, 0)};
  auto road = Mesh::roadStrip("Bend", line, 3.0f, 5.0f);
  ASSERT_EQ(road->vertices.size(), 8u);
  // Each edge point must lie half the width, 1.5, from the segments on both sides of it; the first
  // and last points have one segment each. Infinite lines are used because a mitred corner
  // overshoots the segment's end.
  for (std::size_t i = 0; i < line.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const Vec3& p = road->vertices[2 * i + side].position;
      if (i > 0) {
        EXPECT_NEAR(distanceToLine(p, line[i - 1], line[i]), 1.5f, 1e-3f) << "point " << i;
      }
      if (i + 1 < line.size()) {
        EXPECT_NEAR(distanceToLine(p, line[i], line[i + 1]), 1.5f, 1e-3f) << "point " << i;
      }
    }
  }
  // The mitred corner of the first bend.
  expectNear(road->vertices[2].position, Vec3(-1.5f, 0, 11.5f));
  // On the inside of the bend, right of +Z is +X and right of +X is -Z, so the corner (0, 10)
  // moves to (1.5, 8.5).
  expectNear(road->vertices[3].position, Vec3(1.5f, 0, 8.5f));
}

TEST(RoadStripTest, TextureRunsAcrossAndAlong) {
  auto road = Mesh::roadStrip("Bend", {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)}, 2.0f, 5.0f);
  // The points lie 0, 10 and 20 units along the road and the texture repeats every 5.
  const std::vector<float> along{0.0f, 2.0f, 4.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(road->vertices[2 * i].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(road->vertices[2 * i + 1].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(road->vertices[2 * i].uv.y, along[i]);
  }
  // u = 0 is the left edge, seen in the direction of travel (+Z forward, +X right).
  EXPECT_LT(road->vertices[0].position.x, road->vertices[1].position.x);
}

TEST(RoadStripTest, ASlopeTiltsTheNormalBack) {
  auto ramp = Mesh::roadStrip("Ramp", {Vec3(0, 0, 0), Vec3(0, 5, 10)}, 2.0f);
  // The slope runs along (0, 5, 10), and (0, 10, -5) is at right angles to it: 50 - 50 = 0.
  expectNear(ramp->vertices[0].normal, glm::normalize(Vec3(0, 10, -5)));
}

TEST(RoadStripTest, HairpinsAreCappedAndReversalsStayFinite) {
  // Here the road turns back almost on itself; an uncapped mitre would reach about 200 units from
  // the corner at this half width of 1.
  auto hairpin = Mesh::roadStrip("Hairpin", {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0.1f, 0, 0)}, 2.0f);
  // The corner's edge points stay within four half widths of the corner.
  ASSERT_EQ(hairpin->vertices.size(), 6u);
  for (int side = 0; side < 2; ++side) {
    const Vec3& p = hairpin->vertices[2 + side].position;
    EXPECT_LE(glm::length(Vec2(p.x, p.z) - Vec2(0, 10)), 4.0f + 1e-3f);
  }
  // In an exact reversal the two directions cancel out, so a bisector made from their sum has no
  // length to normalise.
  hairpin = Mesh::roadStrip("Hairpin", {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 0)}, 2.0f);
  ASSERT_EQ(hairpin->vertices.size(), 6u);
  for (const Vertex& v : hairpin->vertices) {
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.z) && std::isfinite(v.normal.y));
  }
}

TEST(RoadStripTest, RepeatedPointsAreSkippedAndTooFewGiveNothing) {
  auto road = Mesh::roadStrip("Dup", {Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 10)}, 2.0f);
  EXPECT_EQ(road->vertices.size(), 4u);
  EXPECT_EQ(road->triangleCount(), 2u);
  auto none = Mesh::roadStrip("Dot", {Vec3(1, 2, 3), Vec3(1, 2, 3)}, 2.0f);
  EXPECT_TRUE(none->vertices.empty());
  EXPECT_TRUE(none->indices.empty());
  EXPECT_TRUE(none->bounds().empty());
}

TEST(BoundsTest, GrowsFromTheFirstPoint) {
  Bounds b;
  EXPECT_FALSE(b.contains(Vec3(0.0f)));
  // Growing from the origin instead would leave min at (0, 0, 0).
  b.encapsulate(Vec3(3, 3, 3));
  b.encapsulate(Vec3(1, 5, 2));
  expectNear(b.min, Vec3(1, 3, 2));
  expectNear(b.max, Vec3(3, 5, 3));
  expectNear(b.size(), Vec3(2, 2, 1));
}

TEST(MeshPartTest, HasTheBoundsAndTrianglesOfItsRangeOnly) {
  Mesh whole("Two boxes");
  for (const float x : {0.0f, 10.0f}) {
    auto box = Mesh::box("Box", Vec3(2.0f));
    // Taken before the vertices go in: the second box's indices must be shifted by the first box's
    // 24 vertices.
    const auto base = static_cast<std::uint32_t>(whole.vertices.size());
    for (Vertex v : box->vertices) {
      v.position.x += x;
      whole.vertices.push_back(v);
    }
    for (std::uint32_t i : box->indices) whole.indices.push_back(base + i);
  }
  whole.recalculateBounds();
  // Each box has 36 indices, so the second starts at 36. The part stores no vertices and reads
  // those of whole, which therefore has to outlive it.
  const std::size_t half = whole.indices.size() / 2;
  auto second = Mesh::part("Second", whole, half, half);
  EXPECT_EQ(second->whole(), &whole);
  EXPECT_EQ(second->firstIndex(), half);
  EXPECT_EQ(second->partIndexCount(), half);
  EXPECT_EQ(second->triangleCount(), 12u);
  EXPECT_TRUE(second->vertices.empty());
  expectNear(second->bounds().min, Vec3(9, -1, -1));
  expectNear(second->bounds().max, Vec3(11, 1, 1));
  EXPECT_EQ(second->drawnIndices().size(), half);
  EXPECT_EQ(second->drawnIndices()[0], whole.indices[half]);
  EXPECT_EQ(&second->drawnVertices(), &whole.vertices);
  // A range past the whole's end reaches only as far as it.
  auto past = Mesh::part("Past", whole, half, 3 * half);
  EXPECT_EQ(past->drawnIndices().size(), half);
  expectNear(past->bounds().min, Vec3(9, -1, -1));
}

}  // namespace
}  // namespace fw::test
