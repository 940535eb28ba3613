/*
 * Does the side arithmetic for laying road chunks end to end: the step to the next chunk, the
 * facing side and a name for messages. The return after each switch catches values outside the
 * four sides.
 */
#include "game/endless/level_chunk_data.hpp"

namespace fareway {

fw::Vec3 stepThrough(Direction side, const fw::Vec2& size) {
  switch (side) {
    case Direction::North:
      // The size's y runs along world Z: a 10 by 20 chunk left through the north steps 20 along Z.
      return {0.0f, 0.0f, size.y};
    case Direction::East:
      return {size.x, 0.0f, 0.0f};
    case Direction::South:
      return {0.0f, 0.0f, -size.y};
    case Direction::West:
      return {-size.x, 0.0f, 0.0f};
  }
  return fw::Vec3(0.0f);
}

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
