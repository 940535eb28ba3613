#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/asset.hpp"
#include "engine/media/texture.hpp"

namespace fw {

// How the renderer shades a material.
enum class ShaderKind { Lit, Unlit, Sky, Particle };
enum class BlendMode { Opaque, Transparent, Additive };

// One texture property of a material: the texture and the placement of its
// coordinates (uv * scale + offset).
struct TextureSlot {
  std::string property;
  Ref<Texture> texture;
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
};

// A named set of shading values. Every material has the main texture property
// "_MainTex"; others are declared with addTextureProperty. A renderer draws
// either the shared asset or its own copy (MeshRenderer::material()).
class Material final : public Asset {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";

  explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit, Color color = {});
  std::string_view kind() const override { return "material"; }

  ShaderKind shader = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  Color color;  // multiplies the main texture; alpha is opacity for blended materials

  Texture* mainTexture() const { return texture(kMainTexture); }
  void setMainTexture(Texture* texture) { setTexture(kMainTexture, texture); }
  Vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
  void setMainTextureOffset(const Vec2& offset) { setTextureOffset(kMainTexture, offset); }

  bool hasTextureProperty(std::string_view property) const { return slot(property) != nullptr; }
  // Declares a further texture property (no effect when it exists).
  void addTextureProperty(std::string property);
  // The setters return false, and change nothing, for a property the material does not have.
  Texture* texture(std::string_view property) const;
  bool setTexture(std::string_view property, Texture* texture);
  Vec2 textureOffset(std::string_view property) const;
  bool setTextureOffset(std::string_view property, const Vec2& offset);
  Vec2 textureScale(std::string_view property) const;
  bool setTextureScale(std::string_view property, const Vec2& scale);
  const std::vector<TextureSlot>& textureSlots() const { return slots_; }

  // A copy with every value, named "<name> (Instance)", that remembers where it came from.
  std::unique_ptr<Material> instantiate() const;
  // The material this one was copied from; empty for an original (or once that is gone).
  Material* source() const { return source_.get(); }

 private:
  const TextureSlot* slot(std::string_view property) const;
  TextureSlot* slot(std::string_view property);

  std::vector<TextureSlot> slots_;
  Ref<Material> source_;
};

}  // namespace fw
