#include "content/gameplay/town_pieces.hpp"

namespace fareway {

std::string_view TownPieces::kind() const { return "town pieces"; }

}  // namespace fareway
