#pragma once

#include <filesystem>
#include <vector>

#include "engine/media/texture.hpp"

namespace fw {

// Writes RGBA pixels (top row first) as a PNG file; throws
// std::runtime_error naming the file when it cannot be written.
void writePng(const std::filesystem::path& path, int width, int height, const std::vector<Rgba8>& pixels);

}  // namespace fw
