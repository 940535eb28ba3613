#include "game/endless/level_chunk_data.hpp"

namespace fareway {

Direction opposite(Direction side) {
  switch (side) {
    case Direction::North:
      return Direction::South;
    case Direction::East:
      return Direction::West;
    case Direction::South:
      return Direction::North;
    case Direction::West:
      return Direction::East;
  }
  return Direction::North;
}

std::string_view directionName(Direction side) {
  switch (side) {
    case Direction::North:
      return "North";
    case Direction::East:
      return "East";
    case Direction::South:
      return "South";
    case Direction::West:
      return "West";
  }
  return "?";
}

}  // namespace fareway
