#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/asset.hpp"
#include "engine/media/mesh.hpp"

namespace fw {
class AssetLibrary;
}

namespace fareway {

// The render meshes of the town's pieces (one for each block and each
// stretch of country road), made on the first build of a run. They are kept
// together so that every later build finds them with one look-up. Each
// piece's mesh is a part of one mesh of its kind for the whole town, so that
// the renderer draws the pieces in view that share a material in one call
// and still leaves out each piece on its own.
class TownPieces final : public fw::Asset {
 public:
  struct Piece {
    std::string name;
    // A block's kerbs and the lines of the streets beside it, also without
    // the dashes for afar; empty for a stretch of country road.
    std::unique_ptr<fw::Mesh> kerbs;
    std::unique_ptr<fw::Mesh> markings;
    std::unique_ptr<fw::Mesh> farMarkings;
    std::array<std::unique_ptr<fw::Mesh>, 4> buildings;  // one for each facade; empty where it has none
    std::unique_ptr<fw::Mesh> trunks;
    std::unique_ptr<fw::Mesh> crowns;
    // The same trees in plainer shapes, drawn from afar.
    std::unique_ptr<fw::Mesh> farTrunks;
    std::unique_ptr<fw::Mesh> farCrowns;
  };

  TownPieces() : Asset("TownPieces") {}
  // The pieces of the whole town; their tree shapes go into lib. inner:
  // metres from a block's middle to its kerb.
  static std::unique_ptr<TownPieces> make(fw::AssetLibrary& lib, float inner);
  std::string_view kind() const override;

  std::vector<Piece> pieces;
  std::vector<std::unique_ptr<fw::Mesh>> wholes;  // the meshes the pieces' meshes are parts of
};

}  // namespace fareway
