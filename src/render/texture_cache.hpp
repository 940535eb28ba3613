#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/ref.hpp"
#include "engine/media/texture.hpp"

namespace fw {

// The GL copies of the runtime's textures: uploaded on first use, again
// whenever a texture's pixels (its revision) or sampling moved on, and
// deleted once the texture is gone.
class TextureCache {
 public:
  TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // The GL texture for it; the white texture for null.
  GLuint get(const Texture* texture);
  GLuint white() const { return white_; }
  // A soft round spot, for particles whose material has no texture.
  GLuint spot() const { return spot_; }
  // Deletes the copies of textures that no longer exist.
  void sweep();
  std::size_t size() const { return entries_.size(); }
  // Uploads since the cache was made.
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    Ref<Texture> source;
    GLuint id = 0;
    std::uint64_t revision = 0;
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
  };
  void upload(const Texture& texture, Entry& entry);

  std::uint64_t uploads_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
  GLuint spot_ = 0;
};

}  // namespace fw
