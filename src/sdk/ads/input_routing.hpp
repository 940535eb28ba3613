#pragma once

#include <string_view>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Runtime;
}

namespace fw::ads {

// The player's input on its way to the game: the ads see it first.
//
// A pointer event from the screen (window pixels), delivered as the window
// delivers its own: a full-screen ad and the consent dialog take every down,
// a banner the downs on itself; a down they leave, and every move and up,
// goes to the game's input, which drops the moves and ups of a pointer whose
// down it never had.
void routePointer(Runtime& runtime, PointerId pointer, PointerPhase phase, const Vec2& position);
// A key going down or up: the consent dialog takes every down while it is
// up, a full-screen ad Escape; the rest, and every up, go to the game's
// input (an up of a key it does not hold changes nothing).
void routeKey(Runtime& runtime, std::string_view key, bool down);

}  // namespace fw::ads
