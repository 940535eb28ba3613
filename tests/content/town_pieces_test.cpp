#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/gameplay/town_grid.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "gameplay_loading.hpp"

namespace fareway {
namespace {

using Triangle = std::array<std::array<long, 3>, 3>;  // corners in millimetres, sorted

Triangle triangle(const fw::Vec3& a, const fw::Vec3& b, const fw::Vec3& c) {
  auto mm = [](const fw::Vec3& p) {
    return std::array<long, 3>{std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
  };
  Triangle t{mm(a), mm(b), mm(c)};
  std::sort(t.begin(), t.end());
  return t;
}

// The town of the gameplay scene, drawn in pieces (one for each block and
// each stretch of country road) that the renderer can leave out when they
// are off screen, while the bus still meets one collider for the town.
class TownPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, 1));
    runtime.frame(1.0 / 60.0);
    environment = runtime.activeScene()->find("Environment");
    ASSERT_NE(environment, nullptr);
  }

  // The pieces: children of the environment whose name starts so.
  std::vector<fw::GameObject*> pieces(const std::string& prefix) const {
    std::vector<fw::GameObject*> out;
    for (const auto& c : environment->children()) {
      if (c->name().rfind(prefix, 0) == 0) out.push_back(c.get());
    }
    return out;
  }

  static fw::Bounds boundsOf(const fw::GameObject& piece) {
    fw::Bounds b;
    for (const auto& part : piece.children()) {
      const auto* r = part->getComponent<fw::MeshRenderer>();
      if (r == nullptr) continue;
      const fw::Bounds w = r->worldBounds();
      if (w.empty()) continue;
      b.encapsulate(w.min);
      b.encapsulate(w.max);
    }
    return b;
  }

  fw::Runtime runtime;
  fw::GameObject* environment = nullptr;
};

TEST_F(TownPiecesTest, TheBuildingPiecesDrawExactlyTheBuildingsTheBusCollidesWith) {
  std::vector<Triangle> drawn;
  for (fw::GameObject* block : pieces("Block")) {
    for (const auto& part : block->children()) {
      if (part->name().rfind("Buildings", 0) != 0) continue;
      const fw::Mesh& m = *part->getComponent<fw::MeshRenderer>()->mesh.get();
      const auto idx = m.drawnIndices();
      const auto& v = m.drawnVertices();
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        drawn.push_back(triangle(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position));
      }
    }
  }
  fw::GameObject* solids = runtime.activeScene()->find("Environment/TownColliders");
  ASSERT_NE(solids, nullptr);
  const auto* collider = solids->getComponent<fw::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  std::vector<Triangle> solid;
  const auto& v = collider->vertices();
  const auto& idx = collider->indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) solid.push_back(triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]));
  ASSERT_FALSE(solid.empty());
  std::sort(drawn.begin(), drawn.end());
  std::sort(solid.begin(), solid.end());
  EXPECT_EQ(drawn, solid);
}

TEST_F(TownPiecesTest, EachPieceKeepsToItsBlockOrItsStretchOfRoad) {
  const std::vector<fw::GameObject*> blocks = pieces("Block");
  EXPECT_EQ(blocks.size(), 36u);
  for (fw::GameObject* block : blocks) {
    SCOPED_TRACE(block->name());
    const fw::Bounds b = boundsOf(*block);
    ASSERT_FALSE(b.empty());
    // Within one block and the streets beside it, whose lines it draws.
    EXPECT_LE(b.size().x, town::kSpacing + 2.0f * town::kRoadHalfWidth);
    EXPECT_LE(b.size().z, town::kSpacing + 2.0f * town::kRoadHalfWidth);
    EXPECT_LE(std::fabs(b.center().x), town::kGridHalf);
    EXPECT_LE(std::fabs(b.center().z), town::kGridHalf);
  }
  const std::vector<fw::GameObject*> stretches = pieces("CountryRoad");
  EXPECT_FALSE(stretches.empty());
  for (fw::GameObject* stretch : stretches) {
    SCOPED_TRACE(stretch->name());
    const fw::Bounds b = boundsOf(*stretch);
    ASSERT_FALSE(b.empty());
    // Out of town, along one road: short across it, a few hundred metres along it.
    EXPECT_GT(std::max(std::fabs(b.center().x), std::fabs(b.center().z)), town::kGridHalf);
    EXPECT_LE(std::min(b.size().x, b.size().z), 40.0f);
    EXPECT_LE(std::max(b.size().x, b.size().z), 320.0f);
  }
}

// The lines of every street: each drawn by one block only, and from afar
// without the dashes, as are the trees in plainer shapes.
TEST_F(TownPiecesTest, EachLineIsDrawnOnceAndFromAfarThePiecesArePlainer) {
  std::vector<Triangle> lines;
  for (fw::GameObject* block : pieces("Block")) {
    SCOPED_TRACE(block->name());
    fw::GameObject* markings = block->find("Markings");
    ASSERT_NE(markings, nullptr);
    const auto* r = markings->getComponent<fw::MeshRenderer>();
    const fw::Mesh& near = *r->mesh.get();
    const auto idx = near.drawnIndices();
    const auto& v = near.drawnVertices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      lines.push_back(triangle(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position));
    }
    ASSERT_NE(r->farMesh.get(), nullptr);
    EXPECT_GT(r->farMesh->triangleCount(), 0u);
    EXPECT_LT(r->farMesh->triangleCount(), near.triangleCount());
    for (const char* trees : {"TreeTrunks", "TreeCrowns"}) {
      const auto* t = block->find(trees)->getComponent<fw::MeshRenderer>();
      ASSERT_NE(t->farMesh.get(), nullptr) << trees;
      EXPECT_LT(t->farMesh->triangleCount(), t->mesh->triangleCount()) << trees;
      EXPECT_GT(t->farDistance, 50.0f) << trees;
    }
  }
  ASSERT_FALSE(lines.empty());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "a line drawn by two blocks";
  // Seven streets each way, of six stretches between crossings, each with two edge lines.
  int edgeLines = 0;
  for (fw::GameObject* block : pieces("Block")) {
    edgeLines += static_cast<int>(block->find("Markings")->getComponent<fw::MeshRenderer>()->farMesh->triangleCount() / 2);
  }
  const int streets = 2 * (static_cast<int>(2.0f * town::kGridHalf / town::kSpacing) + 1);
  EXPECT_EQ(edgeLines, streets * static_cast<int>(2.0f * town::kGridHalf / town::kSpacing) * 2);
}

TEST_F(TownPiecesTest, TheGrassIsDrawnRoundTheTownWhileItsColliderStillReachesUnderIt) {
  fw::GameObject* ground = runtime.activeScene()->find("Environment/Ground");
  ASSERT_NE(ground, nullptr);
  const fw::Mesh& m = *ground->getComponent<fw::MeshRenderer>()->mesh.get();
  auto covers = [&](const fw::Vec2& p) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const fw::Vec3 a = m.vertices[m.indices[i]].position;
      const fw::Vec3 b = m.vertices[m.indices[i + 1]].position;
      const fw::Vec3 c = m.vertices[m.indices[i + 2]].position;
      auto side = [&](const fw::Vec3& u, const fw::Vec3& w) {
        return (w.x - u.x) * (p.y - u.z) - (w.z - u.z) * (p.x - u.x);
      };
      const float s0 = side(a, b);
      const float s1 = side(b, c);
      const float s2 = side(c, a);
      if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
  };
  // Under the town lie its roads and blocks; round it, and at the depot, the grass.
  EXPECT_FALSE(covers({0.0f, 0.0f}));
  EXPECT_FALSE(covers({150.0f, -250.0f}));
  EXPECT_TRUE(covers({0.0f, town::kDepotZ}));
  EXPECT_TRUE(covers({town::kGroundHalf - 1.0f, town::kGroundHalf - 1.0f}));
  EXPECT_TRUE(covers({-1000.0f, 20.0f}));
  // The tiles of the grass run on across the pieces of the ring.
  for (const fw::Vertex& v : m.vertices) {
    EXPECT_NEAR(v.uv.x, (v.position.x + town::kGroundHalf) / 12.0f, 1e-2f);
    EXPECT_NEAR(v.uv.y, (town::kGroundHalf - v.position.z) / 12.0f, 1e-2f);
  }
  const auto* box = ground->getComponent<fw::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size().x, 2.0f * town::kGroundHalf);
  EXPECT_FLOAT_EQ(box->size().z, 2.0f * town::kGroundHalf);
}

}  // namespace
}  // namespace fareway
