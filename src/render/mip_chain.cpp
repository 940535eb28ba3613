/*
 * Shrinks a row-major picture to half its size by averaging 2x2 blocks, channel by channel.
 */
#include "render/mip_chain.hpp"

#include <algorithm>
#include <cstddef>

namespace fw {

std::vector<Rgba8> halvedLevel(const std::vector<Rgba8>& pixels, int width, int height) {
  const int w = std::max(width / 2, 1);
  const int h = std::max(height / 2, 1);
  std::vector<Rgba8> out(static_cast<std::size_t>(w) * h);
  // The clamp matters when a side is 1: 2 * x + 1 is then 1 and reads column 0 again. A width of 5
  // gives w = 2, which reads columns 0 to 3.
  const auto at = [&](int x, int y) -> const Rgba8& {
    return pixels[static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba8* block[] = {&at(2 * x, 2 * y), &at(2 * x + 1, 2 * y), &at(2 * x, 2 * y + 1),
                              &at(2 * x + 1, 2 * y + 1)};
      const auto mean = [&](std::uint8_t Rgba8::*channel) {
        // 10, 10, 11 and 11 make 44 with the 2, so 11; four times 255 still gives 255.
        int sum = 2;  // rounds to the nearest
        for (const Rgba8* p : block) sum += p->*channel;
        return static_cast<std::uint8_t>(sum / 4);
      };
      out[static_cast<std::size_t>(y) * w + x] = {mean(&Rgba8::r), mean(&Rgba8::g), mean(&Rgba8::b),
                                                  mean(&Rgba8::a)};
    }
  }
  return out;
}

}  // namespace fw
