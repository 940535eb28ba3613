// The shared environment of both level modes: a town of blocks on the
// street grid, with the outskirts around it and the ground to the horizon.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/mesh_batch.hpp"
#include "content/gameplay/town_layout.hpp"
#include "content/gameplay/town_pieces.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_set_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "game/level/level_seletion.hpp"

namespace fareway {

namespace {

constexpr float kSlabHeight = 0.12f;  // metres: pavement and verges above the road
constexpr float kUnderRoads = 1.0f;   // metres the ground reaches in under the town's edge
constexpr float kFarDashes = 120.0f;  // metres beyond which the centre lines' dashes are left out
constexpr float kFarTrees = 150.0f;   // metres beyond which a piece's trees take their plainer shapes
constexpr float kTrunkWidth = 0.45f;  // metres across a tree's trunk, as drawn

fw::Mesh* cached(fw::AssetLibrary& lib, const std::string& name,
                 const std::function<void(MeshBatch&)>& fill) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    MeshBatch batch(name);
    fill(batch);
    return batch.finish();
  });
}

fw::GameObject& drawn(fw::GameObject& parent, const std::string& name, fw::Mesh* mesh,
                      fw::Material* material) {
  fw::GameObject& o = parent.createChild(name);
  o.addComponent<fw::MeshRenderer>(mesh, material);
  return o;
}

// A static collider of the mesh's triangles on a new child.
void staticMesh(fw::GameObject& parent, const std::string& name, const fw::Mesh& mesh) {
  std::vector<fw::Vec3> vertices;
  vertices.reserve(mesh.vertices.size());
  for (const auto& v : mesh.vertices) vertices.push_back(v.position);
  parent.createChild(name).addComponent<fw::MeshCollider>(std::move(vertices), mesh.indices);
}

void addRoads(MeshBatch& m) {
  const float reach = town::kGridHalf + town::kRoadHalfWidth;
  town::forEachStreet([&](bool alongX, float v) {
    const fw::Vec3 c = alongX ? fw::Vec3(0.0f, town::kRoadY, v) : fw::Vec3(v, town::kRoadY, 0.0f);
    m.addQuad(c, {2.0f * town::kRoadHalfWidth, 2.0f * reach}, alongX ? 90.0f : 0.0f, 8.0f);
  });
  // The roads out of town, through the outskirts to the horizon.
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const fw::Vec2 dir{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
    const float mid = (reach + town::kCountryRoadReach) * 0.5f;
    m.addQuad(town::ground(dir * mid, town::kRoadY),
              {2.0f * town::kRoadHalfWidth, town::kCountryRoadReach - reach}, yaw, 8.0f);
  }
}

}  // namespace

void buildTownGround(GameplayBuild& b) {
  fw::GameObject& env = b.scene->createRoot("Environment");
  env.setActive(false);  // the level set-up shows it in the level modes
  b.selection->Environment = &env;

  // The grass shows only round the town: inside it lie the roads and blocks,
  // and drawing it under them too would be work for nothing.
  fw::GameObject& ground = drawn(env, "Ground",
                                 cached(b.library, "TownGround",
                                        [](MeshBatch& m) {
                                          const float g = town::kGroundHalf;
                                          const float h =
                                              town::kGridHalf + town::kRoadHalfWidth - kUnderRoads;
                                          const fw::Vec2 origin{-g, g};
                                          m.addTiledRect({-g, h}, {g, g}, 0.0f, 12.0f, origin);
                                          m.addTiledRect({-g, -g}, {g, -h}, 0.0f, 12.0f, origin);
                                          m.addTiledRect({h, -h}, {g, h}, 0.0f, 12.0f, origin);
                                          m.addTiledRect({-g, -h}, {-h, h}, 0.0f, 12.0f, origin);
                                        }),
                                 b.look.grass);
  ground.addComponent<fw::BoxCollider>(fw::Vec3(2.0f * town::kGroundHalf, 1.0f, 2.0f * town::kGroundHalf),
                                       fw::Vec3(0.0f, -0.5f, 0.0f));
  drawn(env, "Roads", cached(b.library, "TownRoads", addRoads), b.look.asphalt);
}

void buildTownBlocks(GameplayBuild& b) {
  fw::GameObject& env = *b.selection->Environment;
  const float inner = town::kSpacing * 0.5f - town::kRoadHalfWidth;  // half size of a block inside its kerbs

  drawn(env, "Pavements",
        cached(b.library, "TownPavements",
               [&](MeshBatch& m) {
                 town::forEachBlock([&](fw::Vec2 c, bool built, int) {
                   if (built) m.addBox(town::ground(c), {2 * inner, kSlabHeight, 2 * inner}, 0.0f, 4.0f);
                 });
               }),
        b.look.pavement);
  drawn(env, "Verges",
        cached(b.library, "TownVerges",
               [&](MeshBatch& m) {
                 town::forEachBlock([&](fw::Vec2 c, bool built, int) {
                   if (!built)
                     m.addBox(town::ground(c), {2 * inner, kSlabHeight * 0.5f, 2 * inner}, 0.0f, 10.0f);
                 });
               }),
        b.look.grass);
  // Every piece of the town: its kerbs and road lines, its buildings (one
  // mesh for each facade) and its trees.
  const TownPieces& town =
      b.library.findOrAdd<TownPieces>("TownPieces", [&] { return TownPieces::make(b.library, inner); });
  for (const TownPieces::Piece& piece : town.pieces) {
    fw::GameObject& o = env.createChild(piece.name);
    if (piece.kerbs) drawn(o, "Kerbs", piece.kerbs.get(), b.look.kerb);
    if (piece.markings) {
      auto* r = drawn(o, "Markings", piece.markings.get(), b.look.marking).getComponent<fw::MeshRenderer>();
      r->farMesh.reset(piece.farMarkings.get());
      r->farDistance = kFarDashes;
    }
    for (std::size_t f = 0; f < piece.buildings.size(); ++f) {
      if (piece.buildings[f])
        drawn(o, "Buildings" + std::to_string(f + 1), piece.buildings[f].get(), b.look.facades[f]);
    }
    for (auto [name, mesh, far, material] :
         {std::tuple{"TreeTrunks", piece.trunks.get(), piece.farTrunks.get(), b.look.bark},
          std::tuple{"TreeCrowns", piece.crowns.get(), piece.farCrowns.get(), b.look.leaves}}) {
      auto* r = drawn(o, name, mesh, material).getComponent<fw::MeshRenderer>();
      r->farMesh.reset(far);
      r->farDistance = kFarTrees;
    }
  }

  // Buildings stop the bus; one static mesh for the whole town.
  staticMesh(env, "TownColliders", *cached(b.library, "TownSolids", [&](MeshBatch& m) {
               for (const town::Building& h : town::buildings(inner)) m.addBox(h.base, h.size, h.yaw, 3.0f);
             }));

  // The pavements and verges are low slabs a wheel climbs onto, whose kerbs
  // the bus can mount or run along with two wheels up: boxes, which a
  // wheel's ray meets exactly (a long triangle blurs its edges). Below the
  // bus's floor and any car's, they are for the wheels alone.
  std::vector<fw::BoxSetCollider::Box> slabs;
  town::forEachBlock([&](fw::Vec2 c, bool built, int) {
    const float height = built ? kSlabHeight : kSlabHeight * 0.5f;
    slabs.push_back({town::ground(c, height * 0.5f), {2 * inner, height, 2 * inner}});
  });
  env.createChild("TownSlabs").addComponent<fw::BoxSetCollider>(std::move(slabs)).setQueriesOnly(true);

  // The trunks of the trees stop the bus: a set of boxes for each block and
  // stretch of road, so that only those near the bus meet it.
  const std::vector<town::Tree> trees = town::trees(inner);
  std::vector<std::vector<fw::BoxSetCollider::Box>> pieces;
  for (const town::Tree& t : trees) {
    const auto piece = static_cast<std::size_t>(t.piece);
    if (piece >= pieces.size()) pieces.resize(piece + 1);
    pieces[piece].push_back(
        {town::ground(t.at, t.height * 0.25f), {kTrunkWidth, t.height * 0.5f, kTrunkWidth}});
  }
  fw::GameObject& trunks = env.createChild("TownTreeTrunks");
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    if (pieces[piece].empty()) continue;
    trunks.createChild(town::pieceName(static_cast<int>(piece)))
        .addComponent<fw::BoxSetCollider>(std::move(pieces[piece]));
  }

  // The crowns only block the view: the chase camera keeps out of them, and
  // the bus passes under. Nothing bumps into them, so one set of boxes serves.
  std::vector<fw::BoxSetCollider::Box> crowns;
  for (const town::Tree& t : trees) {
    const town::Crown crown = town::crownOf(t);
    crowns.push_back({town::ground(t.at, crown.bottom + crown.size.y * 0.5f), crown.size});
  }
  env.createChild("TownTreeCrowns").addComponent<fw::BoxSetCollider>(std::move(crowns)).setSightOnly(true);
}

}  // namespace fareway
