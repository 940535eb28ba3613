#pragma once

#include <vector>

#include "engine/media/texture.hpp"

namespace fw {

// The next smaller level of a texture's mip chain, made on the processor:
// each texel the mean of the 2x2 block above it (of what is there at an odd
// edge), the width and height halved, rounded down, at least 1. The GL's own
// glGenerateMipmap would do the same, but on a software renderer it draws
// the levels with shaders that it first compiles, a tenth of a second of
// the game's start-up for a 64x64 floor.
std::vector<Rgba8> halvedLevel(const std::vector<Rgba8>& pixels, int width, int height);

}  // namespace fw
