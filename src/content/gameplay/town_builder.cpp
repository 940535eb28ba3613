// The shared environment of both level modes: a town of blocks on the
// street grid, with the outskirts around it and the ground to the horizon.

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/mesh_batch.hpp"
#include "content/gameplay/town_pieces.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "game/level/level_seletion.hpp"

namespace fareway {

namespace {

constexpr float kDash = 3.0f;             // metres of a centre-line dash
constexpr float kDashGap = 6.0f;          // metres between dashes
constexpr float kLineWidth = 0.18f;       // metres
constexpr float kEdgeLine = 6.4f;         // metres from the centre line to the edge line
constexpr float kKerbWidth = 0.35f;       // metres
constexpr float kKerbHeight = 0.16f;      // metres
constexpr float kSlabHeight = 0.12f;      // metres: pavement and verges above the road
constexpr float kCountryRoadReach = 1600.0f;  // metres: the roads out of town run this far
constexpr float kCountryTreeStep = 45.0f;     // metres between trees along the country roads
constexpr int kTreesPerStretch = 6;           // tree spots along a country road that make one mesh
constexpr float kUnderRoads = 1.0f;           // metres the ground reaches in under the town's edge
constexpr float kFarDashes = 120.0f;          // metres beyond which the centre lines' dashes are left out
constexpr float kFarTrees = 150.0f;           // metres beyond which a piece's trees take their plainer shapes

// A small, fixed pseudo-random sequence, so the town looks the same on every run.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ % 10000u) / 10000.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t state_;
};

fw::Mesh* cached(fw::AssetLibrary& lib, const std::string& name, const std::function<void(MeshBatch&)>& fill) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    MeshBatch batch(name);
    fill(batch);
    return batch.finish();
  });
}

fw::GameObject& drawn(fw::GameObject& parent, const std::string& name, fw::Mesh* mesh, fw::Material* material) {
  fw::GameObject& o = parent.createChild(name);
  o.addComponent<fw::MeshRenderer>(mesh, material);
  return o;
}

// Street centre lines: along X at each grid z, along Z at each grid x.
template <class F>
void forEachStreet(F&& f) {
  for (float v = -town::kGridHalf; v <= town::kGridHalf + 1.0f; v += town::kSpacing) {
    f(true, v);   // along X, at z = v
    f(false, v);  // along Z, at x = v
  }
}

// Blocks between the streets: centre, whether it lies in the built-up town,
// and its number in this order.
template <class F>
void forEachBlock(F&& f) {
  int index = 0;
  for (float x = -town::kGridHalf + town::kSpacing * 0.5f; x < town::kGridHalf; x += town::kSpacing) {
    for (float z = -town::kGridHalf + town::kSpacing * 0.5f; z < town::kGridHalf; z += town::kSpacing) {
      f(fw::Vec2(x, z), std::fabs(x) < town::kTownHalf && std::fabs(z) < town::kTownHalf, index++);
    }
  }
}

constexpr int kBlocksAcross = static_cast<int>(2.0f * town::kGridHalf / town::kSpacing);
constexpr int kBlocks = kBlocksAcross * kBlocksAcross;

// The number of the block p (x, z) lies in, or of the nearest one, as forEachBlock counts them.
int blockAt(fw::Vec2 p) {
  auto cell = [](float v) {
    return std::clamp(static_cast<int>(std::floor((v + town::kGridHalf) / town::kSpacing)), 0, kBlocksAcross - 1);
  };
  return cell(p.x) * kBlocksAcross + cell(p.y);
}

fw::Vec2 blockCentre(int block) {
  auto centre = [](int cell) { return -town::kGridHalf + town::kSpacing * (static_cast<float>(cell) + 0.5f); };
  return {centre(block / kBlocksAcross), centre(block % kBlocksAcross)};
}

// The town is drawn in pieces, one for each block and one for each stretch of
// country road, so that the renderer leaves out the pieces that are off
// screen or lost in the fog. A piece's number: its block's, and after the
// blocks the stretches of the four roads out.
int stretchPiece(int road, int stretch, int stretchesPerRoad) { return kBlocks + road * stretchesPerRoad + stretch; }

std::string pieceName(int piece) {
  if (piece < kBlocks) return "Block" + std::to_string(piece + 1);
  return "CountryRoad" + std::to_string(piece - kBlocks + 1);
}

struct Building {
  int piece;
  int facade;  // 0..3, the look of its walls
  fw::Vec3 base;
  fw::Vec3 size;
  float yaw;  // degrees
};

// Buildings stand behind the pavement in a ring round each town block; the
// outskirts get a farmhouse or two among fields and trees. Facade by facade,
// the order the town's collider has always taken them in.
std::vector<Building> townBuildings(float inner) {
  std::vector<Building> list;
  for (int f = 0; f < 4; ++f) {
    Dice dice(static_cast<std::uint32_t>(17 + f));
    int index = 0;
    forEachBlock([&](fw::Vec2 c, bool built, int block) {
      const float setback = inner - town::kSidewalk;  // the buildings' fronts
      for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        const fw::Vec2 along{out.y, -out.x};
        const int count = built ? 3 : 1;
        for (int k = 0; k < count; ++k, ++index) {
          if (index % 4 != f) continue;
          const float width = built ? dice.range(18.0f, 24.0f) : 12.0f;
          const float depth = built ? dice.range(14.0f, 20.0f) : 10.0f;
          const float height = built ? dice.range(9.0f, 33.0f) : 6.0f;
          const float slot = built ? (static_cast<float>(k) - 1.0f) * 26.0f : 10.0f;
          if (!built && (side % 2) == 1) continue;
          const fw::Vec2 at = c + out * (setback - depth * 0.5f) + along * slot;
          list.push_back({block, f, town::ground(at), {width, height, depth}, yaw});
        }
      }
    });
  }
  return list;
}

struct Tree {
  int piece;
  fw::Vec2 at;
  float height;  // metres
};

// Trees: along the pavements in town, in clumps in the outskirts, and along the country roads.
std::vector<Tree> townTrees(float inner) {
  std::vector<Tree> list;
  Dice dice(5);
  forEachBlock([&](fw::Vec2 c, bool built, int block) {
    const int count = built ? 4 : 14;
    for (int i = 0; i < count; ++i) {
      if (built) {
        const float yaw = 90.0f * static_cast<float>(i);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        list.push_back({block, c + out * (inner - 1.6f) + fw::Vec2(out.y, -out.x) * 38.0f, 5.0f});
      } else {
        // Rolled in the order that has always laid out these clumps: height, then z, then x.
        const float height = dice.range(5, 9);
        const float z = dice.range(-inner + 4, inner - 4);
        const float x = dice.range(-inner + 4, inner - 4);
        list.push_back({block, c + fw::Vec2(x, z), height});
      }
    }
  });
  const float first = town::kGridHalf + 30.0f;
  const int spots = static_cast<int>(std::ceil((kCountryRoadReach - first) / kCountryTreeStep));
  const int stretches = (spots + kTreesPerStretch - 1) / kTreesPerStretch;
  int spot = 0;
  for (float s = first; s < kCountryRoadReach; s += kCountryTreeStep, ++spot) {
    const int stretch = spot / kTreesPerStretch;
    for (float side : {-14.0f, 14.0f}) {
      list.push_back({stretchPiece(0, stretch, stretches), {side, s}, 7.0f});
      list.push_back({stretchPiece(1, stretch, stretches), {side, -s}, 7.0f});
      list.push_back({stretchPiece(2, stretch, stretches), {s, side}, 7.0f});
      list.push_back({stretchPiece(3, stretch, stretches), {-s, side}, 7.0f});
    }
  }
  return list;
}

// Low shapes for the many trees: a trunk without caps (its foot stands in the
// ground, its top inside the crown) and a crown of few faces; fewer still for
// the trees seen from afar.
struct TreeShapes {
  const fw::Mesh* trunk;
  const fw::Mesh* crown;
};

fw::Mesh* trunkShape(fw::AssetLibrary& lib, const std::string& name, int segments) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    auto m = fw::Mesh::cylinder(name, 0.5f, 1.0f, segments);
    std::vector<std::uint32_t> walls;
    for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      if (std::fabs(m->vertices[m->indices[i]].normal.y) > 0.5f) continue;
      walls.insert(walls.end(), m->indices.begin() + static_cast<std::ptrdiff_t>(i),
                   m->indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    // The caps' vertices go with them.
    std::vector<std::int64_t> renumbered(m->vertices.size(), -1);
    std::vector<fw::Vertex> kept;
    for (std::uint32_t& i : walls) {
      if (renumbered[i] < 0) {
        renumbered[i] = static_cast<std::int64_t>(kept.size());
        kept.push_back(m->vertices[i]);
      }
      i = static_cast<std::uint32_t>(renumbered[i]);
    }
    m->vertices = std::move(kept);
    m->indices = std::move(walls);
    m->recalculateBounds();
    return m;
  });
}

TreeShapes nearTreeShapes(fw::AssetLibrary& lib) {
  return {trunkShape(lib, "TreeTrunkShape", 5), &lib.findOrAdd<fw::Mesh>("TreeCrownShape", [] {
            return fw::Mesh::sphere("TreeCrownShape", 0.5f, 6, 5);
          })};
}

TreeShapes farTreeShapes(fw::AssetLibrary& lib) {
  return {trunkShape(lib, "FarTreeTrunkShape", 3), &lib.findOrAdd<fw::Mesh>("FarTreeCrownShape", [] {
            return fw::Mesh::sphere("FarTreeCrownShape", 0.5f, 5, 3);
          })};
}

// The trunks and crowns of a piece's trees in the given shapes.
std::pair<std::unique_ptr<fw::Mesh>, std::unique_ptr<fw::Mesh>> treeMeshes(const std::string& name,
                                                                           const std::vector<Tree>& trees, int piece,
                                                                           const TreeShapes& shapes) {
  MeshBatch trunks(name + "TreeTrunks");
  MeshBatch crowns(name + "TreeCrowns");
  for (const Tree& t : trees) {
    if (t.piece != piece) continue;
    trunks.addMesh(*shapes.trunk, glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(t.at, t.height * 0.25f)),
                                             fw::Vec3(0.45f, t.height * 0.5f, 0.45f)));
    crowns.addMesh(*shapes.crown, glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(t.at, t.height * 0.7f)),
                                             fw::Vec3(t.height * 0.55f, t.height * 0.6f, t.height * 0.55f)));
  }
  return {trunks.finish(), crowns.finish()};
}

void addRoads(MeshBatch& m) {
  const float reach = town::kGridHalf + town::kRoadHalfWidth;
  forEachStreet([&](bool alongX, float v) {
    const fw::Vec3 c = alongX ? fw::Vec3(0.0f, town::kRoadY, v) : fw::Vec3(v, town::kRoadY, 0.0f);
    m.addQuad(c, {2.0f * town::kRoadHalfWidth, 2.0f * reach}, alongX ? 90.0f : 0.0f, 8.0f);
  });
  // The roads out of town, through the outskirts to the horizon.
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const fw::Vec2 dir{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
    const float mid = (reach + kCountryRoadReach) * 0.5f;
    m.addQuad(town::ground(dir * mid, town::kRoadY), {2.0f * town::kRoadHalfWidth, kCountryRoadReach - reach}, yaw, 8.0f);
  }
}

struct Marking {
  int piece;
  bool dash;  // a dash of the centre line; else a solid edge line
  fw::Vec3 centre;
  fw::Vec2 size;  // metres across and along
  float yaw;      // degrees
};

// Dashed centre lines and solid edge lines on every street between crossings.
// Each stretch between two crossings goes with the block beside it (on its
// lower side, where there is one).
std::vector<Marking> townMarkings() {
  std::vector<Marking> list;
  const float y = town::kRoadY + 0.01f;
  const float clear = town::kRoadHalfWidth + 1.0f;  // no lines across a crossing
  forEachStreet([&](bool alongX, float v) {
    for (float a = -town::kGridHalf; a < town::kGridHalf - 1.0f; a += town::kSpacing) {
      const float from = a + clear;
      const float to = a + town::kSpacing - clear;
      auto place = [&](float along, float across) {
        return alongX ? fw::Vec3(along, y, v + across) : fw::Vec3(v + across, y, along);
      };
      const fw::Vec3 beside = place((from + to) * 0.5f, -town::kSpacing * 0.5f);
      const int piece = blockAt({beside.x, beside.z});
      const float yaw = alongX ? 90.0f : 0.0f;
      for (float s = from; s + kDash <= to; s += kDash + kDashGap) {
        list.push_back({piece, true, place(s + kDash * 0.5f, 0.0f), {kLineWidth, kDash}, yaw});
      }
      for (float side : {-kEdgeLine, kEdgeLine}) {
        list.push_back({piece, false, place((from + to) * 0.5f, side), {kLineWidth, to - from}, yaw});
      }
    }
  });
  return list;
}

// The lines of one piece: all of them, or only the edge lines (the dashes
// are lost from afar).
std::unique_ptr<fw::Mesh> markingMesh(const std::string& name, const std::vector<Marking>& markings, int piece,
                                      bool dashes) {
  MeshBatch m(name);
  for (const Marking& k : markings) {
    if (k.piece == piece && (dashes || !k.dash)) m.addQuad(k.centre, k.size, k.yaw);
  }
  return m.finish();
}

std::unique_ptr<TownPieces> townPieces(fw::AssetLibrary& lib, float inner) {
  const std::vector<Building> buildings = townBuildings(inner);
  const std::vector<Tree> trees = townTrees(inner);
  const std::vector<Marking> markings = townMarkings();
  const TreeShapes nearShapes = nearTreeShapes(lib);
  const TreeShapes farShapes = farTreeShapes(lib);
  auto out = std::make_unique<TownPieces>();
  int count = 0;
  for (const Tree& t : trees) count = std::max(count, t.piece + 1);
  for (int piece = 0; piece < count; ++piece) {
    TownPieces::Piece& p = out->pieces.emplace_back();
    p.name = pieceName(piece);
    for (int f = 0; f < 4; ++f) {
      MeshBatch m("Town" + p.name + "Buildings" + std::to_string(f + 1));
      for (const Building& h : buildings) {
        if (h.piece == piece && h.facade == f) m.addBox(h.base, h.size, h.yaw, 3.0f);
      }
      if (!m.empty()) p.buildings[static_cast<std::size_t>(f)] = m.finish();
    }
    if (piece < kBlocks) {
      MeshBatch kerbs("Town" + p.name + "Kerbs");
      const fw::Vec2 c = blockCentre(piece);
      for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        kerbs.addBox(town::ground(c + out * (inner - kKerbWidth * 0.5f)), {2 * inner, kKerbHeight, kKerbWidth}, yaw);
      }
      p.kerbs = kerbs.finish();
      p.markings = markingMesh("Town" + p.name + "Markings", markings, piece, true);
      p.farMarkings = markingMesh("TownFar" + p.name + "Markings", markings, piece, false);
    }
    std::tie(p.trunks, p.crowns) = treeMeshes("Town" + p.name, trees, piece, nearShapes);
    std::tie(p.farTrunks, p.farCrowns) = treeMeshes("TownFar" + p.name, trees, piece, farShapes);
  }
  return out;
}

}  // namespace

void buildTownGround(GameplayBuild& b) {
  fw::GameObject& env = b.scene->createRoot("Environment");
  env.setActive(false);  // the level set-up shows it in the level modes
  b.selection->Environment = &env;

  // The grass shows only round the town: inside it lie the roads and blocks,
  // and drawing it under them too would be work for nothing.
  fw::GameObject& ground = drawn(env, "Ground", cached(b.library, "TownGround", [](MeshBatch& m) {
    const float g = town::kGroundHalf;
    const float h = town::kGridHalf + town::kRoadHalfWidth - kUnderRoads;
    const fw::Vec2 origin{-g, g};
    m.addTiledRect({-g, h}, {g, g}, 0.0f, 12.0f, origin);
    m.addTiledRect({-g, -g}, {g, -h}, 0.0f, 12.0f, origin);
    m.addTiledRect({h, -h}, {g, h}, 0.0f, 12.0f, origin);
    m.addTiledRect({-g, -h}, {-h, h}, 0.0f, 12.0f, origin);
  }), b.look.grass);
  ground.addComponent<fw::BoxCollider>(fw::Vec3(2.0f * town::kGroundHalf, 1.0f, 2.0f * town::kGroundHalf),
                                       fw::Vec3(0.0f, -0.5f, 0.0f));
  drawn(env, "Roads", cached(b.library, "TownRoads", addRoads), b.look.asphalt);
}

void buildTownBlocks(GameplayBuild& b) {
  fw::GameObject& env = *b.selection->Environment;
  const float inner = town::kSpacing * 0.5f - town::kRoadHalfWidth;  // half size of a block inside its kerbs

  drawn(env, "Pavements", cached(b.library, "TownPavements", [&](MeshBatch& m) {
    forEachBlock([&](fw::Vec2 c, bool built, int) {
      if (built) m.addBox(town::ground(c), {2 * inner, kSlabHeight, 2 * inner}, 0.0f, 4.0f);
    });
  }), b.look.pavement);
  drawn(env, "Verges", cached(b.library, "TownVerges", [&](MeshBatch& m) {
    forEachBlock([&](fw::Vec2 c, bool built, int) {
      if (!built) m.addBox(town::ground(c), {2 * inner, kSlabHeight * 0.5f, 2 * inner}, 0.0f, 10.0f);
    });
  }), b.look.grass);
  // Every piece of the town: its kerbs and road lines, its buildings (one
  // mesh for each facade) and its trees.
  const TownPieces& town = b.library.findOrAdd<TownPieces>("TownPieces", [&] { return townPieces(b.library, inner); });
  for (const TownPieces::Piece& piece : town.pieces) {
    fw::GameObject& o = env.createChild(piece.name);
    if (piece.kerbs) drawn(o, "Kerbs", piece.kerbs.get(), b.look.kerb);
    if (piece.markings) {
      auto* r = drawn(o, "Markings", piece.markings.get(), b.look.marking).getComponent<fw::MeshRenderer>();
      r->farMesh.reset(piece.farMarkings.get());
      r->farDistance = kFarDashes;
    }
    for (std::size_t f = 0; f < piece.buildings.size(); ++f) {
      if (piece.buildings[f]) drawn(o, "Buildings" + std::to_string(f + 1), piece.buildings[f].get(), b.look.facades[f]);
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
  fw::Mesh* solid = cached(b.library, "TownSolids", [&](MeshBatch& m) {
    for (const Building& h : townBuildings(inner)) m.addBox(h.base, h.size, h.yaw, 3.0f);
  });
  std::vector<fw::Vec3> vertices;
  vertices.reserve(solid->vertices.size());
  for (const auto& v : solid->vertices) vertices.push_back(v.position);
  env.createChild("TownColliders").addComponent<fw::MeshCollider>(std::move(vertices), solid->indices);
}

}  // namespace fareway
