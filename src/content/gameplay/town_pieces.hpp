#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/asset.hpp"
#include "engine/media/mesh.hpp"

namespace fareway {

// The render meshes of the town's pieces (one for each block and each
// stretch of country road), made on the first build of a run. They are kept
// together so that every later build finds them with one look-up.
class TownPieces final : public fw::Asset {
 public:
  struct Piece {
    std::string name;
    std::array<std::unique_ptr<fw::Mesh>, 4> buildings;  // one for each facade; empty where it has none
    std::unique_ptr<fw::Mesh> trunks;
    std::unique_ptr<fw::Mesh> crowns;
  };

  TownPieces() : Asset("TownPieces") {}
  std::string_view kind() const override;

  std::vector<Piece> pieces;
};

}  // namespace fareway
