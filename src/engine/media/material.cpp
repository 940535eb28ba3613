/*
 * Keeps a material's textures in a short list of slots searched by property name; the constructor
 * adds the main one, so it is there from the start. Getters answer an unknown property with no
 * texture, offset 0 or scale 1, which leaves coordinates as they are.
 */
#include "engine/media/material.hpp"

namespace fw {

Material::Material(std::string name, ShaderKind shader, Color color)
    : Asset(std::move(name)), shader(shader), color(color) {
  slots_.push_back({std::string(kMainTexture), {}, Vec2(0.0f), Vec2(1.0f)});
}

void Material::addTextureProperty(std::string property) {
  if (slot(property) != nullptr) return;
  // Growing the list can move the slots, so a slot pointer or reference must not be kept across
  // this call.
  slots_.push_back({std::move(property), {}, Vec2(0.0f), Vec2(1.0f)});
}

const TextureSlot* Material::slot(std::string_view property) const {
  for (const auto& s : slots_) {
    if (s.property == property) return &s;
  }
  return nullptr;
}

TextureSlot* Material::slot(std::string_view property) {
  // The const overload does the search; the cast only gives back the write access this non-const
  // material already had.
  return const_cast<TextureSlot*>(static_cast<const Material*>(this)->slot(property));
}

Texture* Material::texture(std::string_view property) const {
  const TextureSlot* s = slot(property);
  return s != nullptr ? s->texture.get() : nullptr;
}

bool Material::setTexture(std::string_view property, Texture* texture) {
  TextureSlot* s = slot(property);
  if (s == nullptr) return false;
  s->texture.reset(texture);
  return true;
}

Vec2 Material::textureOffset(std::string_view property) const {
  const TextureSlot* s = slot(property);
  return s != nullptr ? s->offset : Vec2(0.0f);
}

bool Material::setTextureOffset(std::string_view property, const Vec2& offset) {
  TextureSlot* s = slot(property);
  if (s == nullptr) return false;
  s->offset = offset;
  return true;
}

Vec2 Material::textureScale(std::string_view property) const {
  const TextureSlot* s = slot(property);
  return s != nullptr ? s->scale : Vec2(1.0f);
}

bool Material::setTextureScale(std::string_view property, const Vec2& scale) {
  TextureSlot* s = slot(property);
  if (s == nullptr) return false;
  s->scale = scale;
  return true;
}

std::unique_ptr<Material> Material::instantiate() const {
  auto copy = std::make_unique<Material>(name() + " (Instance)", shader, color);
  copy->blend = blend;
  // Replaces the main slot the constructor just added, so it does not appear twice. Offsets and
  // scales are the copy's own from here on.
  copy->slots_ = slots_;
  copy->source_.reset(const_cast<Material*>(this));
  return copy;
}

}  // namespace fw
