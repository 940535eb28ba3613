#pragma once

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Runtime;
}

namespace fw::ads {

// A pointer event from the screen (window pixels), delivered as the window
// delivers its own: the ads see a down first (a full-screen ad and the
// consent dialog take every down, a banner the downs on itself); a down they
// leave, and every move and up, goes to the game's input, which drops the
// moves and ups of a pointer whose down it never had.
void routePointer(Runtime& runtime, PointerId pointer, PointerPhase phase, const Vec2& position);

}  // namespace fw::ads
