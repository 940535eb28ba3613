/*
 * Checks that the pixel count matches the size, then has stb encode and write the file, turning
 * failure into an exception.
 */
#include "render/png_file.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fw {

void writePng(const std::filesystem::path& path, int width, int height, const std::vector<Rgba8>& pixels) {
  // Multiplied as size_t, so that large sides do not overflow int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::runtime_error("cannot write " + path.string() + ": the picture has no pixels");
  }
  // Cleared first, so that an error left by some earlier call is not reported as the cause.
  errno = 0;
  if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    const std::string why = errno != 0 ? std::strerror(errno) : "the PNG encoder failed";
    throw std::runtime_error("cannot write the screenshot " + path.string() + ": " + why);
  }
}

}  // namespace fw
