#include "render/texture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/mip_chain.hpp"

namespace fw {

namespace {

GLuint makeTexture(int width, int height, const void* rgba, bool smooth) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Levels 1 and on of the bound texture, down to 1x1.
void uploadMipLevels(const Texture& texture) {
  int width = texture.width();
  int height = texture.height();
  std::vector<Rgba8> level;
  for (GLint i = 1; width > 1 || height > 1; ++i) {
    level = halvedLevel(i == 1 ? texture.pixels() : level, width, height);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
}

}  // namespace

TextureCache::TextureCache() {
  const std::uint32_t white = 0xFFFFFFFFu;
  white_ = makeTexture(1, 1, &white, false);
  constexpr int kSpot = 32;
  std::vector<Rgba8> spot(kSpot * kSpot);
  for (int y = 0; y < kSpot; ++y) {
    for (int x = 0; x < kSpot; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSpot * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSpot * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      spot[static_cast<std::size_t>(y * kSpot + x)] =
          Rgba8{255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)};
    }
  }
  spot_ = makeTexture(kSpot, kSpot, spot.data(), true);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &spot_);
}

void TextureCache::upload(const Texture& texture, Entry& entry) {
  ++uploads_;
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so texture coordinate v = 0 is the image's top, as the runtime has it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  const bool smooth = texture.filter == TextureFilter::Bilinear;
  // Repeating surfaces (roads, grass) are seen at a slant and far away: mip maps keep them calm.
  // Each pixel reads the nearest of them only: blending two costs a software
  // renderer a seventh of its frame, and the step between two levels hardly shows.
  const bool mipmaps =
      smooth && texture.wrap == TextureWrap::Repeat && texture.width() * texture.height() > 64;
  if (mipmaps) uploadMipLevels(texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : (smooth ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entry.revision = texture.revision();
  entry.wrap = texture.wrap;
  entry.filter = texture.filter;
}

GLuint TextureCache::get(const Texture* texture) {
  if (texture == nullptr) return white_;
  auto it = entries_.find(texture);
  if (it != entries_.end() && it->second.source.get() != texture) {
    // A new texture at the address of one that is gone.
    glDeleteTextures(1, &it->second.id);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    Entry entry;
    entry.source.reset(const_cast<Texture*>(texture));
    glGenTextures(1, &entry.id);
    upload(*texture, entry);
    return entries_.emplace(texture, entry).first->second.id;
  }
  Entry& entry = it->second;
  if (entry.revision != texture->revision() || entry.wrap != texture->wrap ||
      entry.filter != texture->filter) {
    upload(*texture, entry);
  }
  return entry.id;
}

void TextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fw
