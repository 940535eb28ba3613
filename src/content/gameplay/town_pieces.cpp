/*
 * Builds the town's render meshes from the lists of buildings, trees and road lines. The work runs
 * piece by piece, batching each kind of thing into a small mesh of its own, with plainer versions
 * for afar. Once every piece is filled, the small meshes of a kind are appended into one large
 * mesh and each is replaced by an index range of it. That second pass has to come last, because it
 * works on addresses inside the finished list of pieces. A mesh slot left null is passed over.
 */
#include "content/gameplay/town_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "content/gameplay/mesh_batch.hpp"
#include "content/gameplay/town_layout.hpp"
#include "engine/media/asset_library.hpp"

namespace fareway {

namespace {

constexpr float kKerbWidth = 0.35f;   // metres
constexpr float kKerbHeight = 0.16f;  // metres

// Low shapes for the many trees: a trunk without caps (its foot stands in the
// ground, its top inside the crown) and a crown of few faces; fewer still for
// the trees seen from afar.
struct TreeShapes {
  const fw::Mesh* trunk;
  const fw::Mesh* crown;
};

// Filters a cylinder one metre across and one high down to its side walls; at that size, a tree's
// scale reads directly in metres.
fw::Mesh* trunkShape(fw::AssetLibrary& lib, const std::string& name, int segments) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    auto m = fw::Mesh::cylinder(name, 0.5f, 1.0f, segments);
    std::vector<std::uint32_t> walls;
    for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      // A cap's normal points straight up or down and a wall's lies level, so the first corner is
      // enough to tell which a triangle belongs to.
      if (std::fabs(m->vertices[m->indices[i]].normal.y) > 0.5f) continue;
      walls.insert(walls.end(), m->indices.begin() + static_cast<std::ptrdiff_t>(i),
                   m->indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    // The caps' vertices go with them.
    std::vector<std::int64_t> renumbered(m->vertices.size(), -1);
    std::vector<fw::Vertex> kept;
    for (std::uint32_t& i : walls) {
      // -1 marks a vertex not met yet: its first use copies it over, later uses take the number
      // noted then. Walls starting 7, 9, 7 become 0, 1, 0.
      if (renumbered[i] < 0) {
        renumbered[i] = static_cast<std::int64_t>(kept.size());
        kept.push_back(m->vertices[i]);
      }
      i = static_cast<std::uint32_t>(renumbered[i]);
    }
    // The old lists can be replaced only now, since both loops above read from them.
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
std::pair<std::unique_ptr<fw::Mesh>, std::unique_ptr<fw::Mesh>> treeMeshes(
    const std::string& name, const std::vector<town::Tree>& trees, int piece, const TreeShapes& shapes) {
  MeshBatch trunks(name + "TreeTrunks");
  MeshBatch crowns(name + "TreeCrowns");
  for (const town::Tree& t : trees) {
    if (t.piece != piece) continue;
    // A 7 m tree has its trunk from 0 to 3.5 m and its crown from 2.8 m up, so the 0.7 m overlap
    // hides the trunk's open top.
    trunks.addMesh(*shapes.trunk,
                   glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(t.at, t.height * 0.25f)),
                              fw::Vec3(0.45f, t.height * 0.5f, 0.45f)));
    const town::Crown crown = town::crownOf(t);
    crowns.addMesh(
        *shapes.crown,
        glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(t.at, crown.bottom + crown.size.y * 0.5f)),
                   crown.size));
  }
  return {trunks.finish(), crowns.finish()};
}

// The lines of one piece: all of them, or only the edge lines (the dashes
// are lost from afar).
std::unique_ptr<fw::Mesh> markingMesh(const std::string& name, const std::vector<town::Marking>& markings,
                                      int piece, bool dashes) {
  MeshBatch m(name);
  for (const town::Marking& k : markings) {
    if (k.piece == piece && (dashes || !k.dash)) m.addQuad(k.centre, k.size, k.yaw);
  }
  return m.finish();
}

// Puts the pieces' meshes of one kind into one mesh, each piece's becoming a
// part of it: the renderer then draws the pieces in view in one call.
std::unique_ptr<fw::Mesh> joinIntoParts(const std::string& name, const std::vector<std::unique_ptr<fw::Mesh>*>& meshes) {
  auto whole = std::make_unique<fw::Mesh>(name);
  std::vector<std::size_t> firsts;
  for (const std::unique_ptr<fw::Mesh>* m : meshes) {
    // Noted before the null check, so that firsts stays in step with meshes. Meshes of 30, none
    // and 12 indices give 0, 30, 30.
    firsts.push_back(whole->indices.size());
    if (*m == nullptr) continue;
    // Each mesh counts its vertices from 0, so its indices move up by the vertices already in the
    // whole.
    const auto base = static_cast<std::uint32_t>(whole->vertices.size());
    whole->vertices.insert(whole->vertices.end(), (*m)->vertices.begin(), (*m)->vertices.end());
    for (std::uint32_t i : (*m)->indices) whole->indices.push_back(base + i);
  }
  whole->recalculateBounds();
  for (std::size_t k = 0; k < meshes.size(); ++k) {
    std::unique_ptr<fw::Mesh>& m = *meshes[k];
    // The name and index count are read from the small mesh before the assignment releases it.
    if (m != nullptr) m = fw::Mesh::part(m->name(), *whole, firsts[k], m->indices.size());
  }
  return whole;
}

}  // namespace

std::string_view TownPieces::kind() const { return "town pieces"; }

std::unique_ptr<TownPieces> TownPieces::make(fw::AssetLibrary& lib, float inner) {
  const std::vector<town::Building> buildings = town::buildings(inner);
  const std::vector<town::Tree> trees = town::trees(inner);
  const std::vector<town::Marking> markings = town::markings();
  const TreeShapes nearShapes = nearTreeShapes(lib);
  const TreeShapes farShapes = farTreeShapes(lib);
  auto out = std::make_unique<TownPieces>();
  int count = 0;
  // The trees set the number of pieces: each block and each stretch of country road has some. A
  // piece without trees after the last one with them would be dropped.
  for (const town::Tree& t : trees) count = std::max(count, t.piece + 1);
  for (int piece = 0; piece < count; ++piece) {
    TownPieces::Piece& p = out->pieces.emplace_back();
    p.name = town::pieceName(piece);
    for (int f = 0; f < 4; ++f) {
      MeshBatch m("Town" + p.name + "Buildings" + std::to_string(f + 1));
      for (const town::Building& h : buildings) {
        if (h.piece == piece && h.facade == f) m.addBox(h.base, h.size, h.yaw, 3.0f);
      }
      if (!m.empty()) p.buildings[static_cast<std::size_t>(f)] = m.finish();
    }
    if (piece < town::kBlocks) {
      MeshBatch kerbs("Town" + p.name + "Kerbs");
      const fw::Vec2 c = town::blockCentre(piece);
      for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        // Set in by half its width, so the kerb's outer face lies exactly inner metres from the
        // block's middle.
        kerbs.addBox(town::ground(c + out * (inner - kKerbWidth * 0.5f)),
                     {2 * inner, kKerbHeight, kKerbWidth}, yaw);
      }
      p.kerbs = kerbs.finish();
      p.markings = markingMesh("Town" + p.name + "Markings", markings, piece, true);
      p.farMarkings = markingMesh("TownFar" + p.name + "Markings", markings, piece, false);
    }
    std::tie(p.trunks, p.crowns) = treeMeshes("Town" + p.name, trees, piece, nearShapes);
    std::tie(p.farTrunks, p.farCrowns) = treeMeshes("TownFar" + p.name, trees, piece, farShapes);
  }
  using Slot = std::unique_ptr<fw::Mesh> TownPieces::Piece::*;
  // Pointers to members let one loop join every kind that has a single mesh per piece; the facades
  // sit in an array and get their own loop below.
  const std::pair<const char*, Slot> kinds[] = {
      {"TownKerbs", &Piece::kerbs},         {"TownMarkings", &Piece::markings},
      {"TownFarMarkings", &Piece::farMarkings}, {"TownTreeTrunks", &Piece::trunks},
      {"TownTreeCrowns", &Piece::crowns},   {"TownFarTreeTrunks", &Piece::farTrunks},
      {"TownFarTreeCrowns", &Piece::farCrowns}};
  for (const auto& [name, slot] : kinds) {
    std::vector<std::unique_ptr<fw::Mesh>*> meshes;
    // These addresses hold only while pieces doesn't grow, so no piece may be added from here on.
    for (Piece& p : out->pieces) meshes.push_back(&(p.*slot));
    out->wholes.push_back(joinIntoParts(name, meshes));
  }
  for (std::size_t f = 0; f < 4; ++f) {
    std::vector<std::unique_ptr<fw::Mesh>*> meshes;
    for (Piece& p : out->pieces) meshes.push_back(&p.buildings[f]);
    out->wholes.push_back(joinIntoParts("TownBuildings" + std::to_string(f + 1), meshes));
  }
  return out;
}

}  // namespace fareway
