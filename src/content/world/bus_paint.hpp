#pragma once

#include "engine/core/math.hpp"

// Where the bus models' pictures lie in their textures (texture coordinates,
// v down), shared by the painting and the model's meshes.
namespace fareway::bus_paint {

struct Region {
  fw::Vec2 min{0.0f};
  fw::Vec2 max{1.0f};
  fw::Vec2 centre() const { return (min + max) * 0.5f; }
};

// In a livery: the side picture from the shell's top edge to its bottom,
// and a patch of plain body colour for the roof, the front and the back.
inline constexpr Region kLiverySide{{0.0f, 0.0f}, {1.0f, 0.75f}};
inline constexpr Region kLiveryPlain{{0.3f, 0.85f}, {0.7f, 0.95f}};

// In the parts atlas: flat colours (use their centres) and pictures.
enum class Part { Rubber, Trim, Metal, Headlamp, Taillamp, Indicator, Glass, Black };
Region region(Part part);
Region signRegion(int body);  // the destination sign of that body
Region doorwayRegion();       // the open doorway: steps, handrail and the dark inside
Region leafRegion();          // a door leaf: frame and glass

}  // namespace fareway::bus_paint
