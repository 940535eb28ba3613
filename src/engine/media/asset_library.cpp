/*
 * Stores the owned assets in one list and looks them up by type and name with a linear scan. The
 * typed getters live here because find uses dynamic_cast, which needs the complete classes
 * included above.
 */
#include "engine/media/asset_library.hpp"

#include <stdexcept>
#include <string>

#include "engine/media/animation_clip.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/texture.hpp"

namespace fw {

void AssetLibrary::adopt(std::unique_ptr<Asset> asset) {
  if (asset == nullptr) throw std::invalid_argument("the asset library was given no asset");
  for (const auto& a : assets_) {
    // Only kind and name together must be unique: a texture and a material may share a name. On a
    // throw the rejected asset is destroyed, as it was passed by value.
    if (a->kind() == asset->kind() && a->name() == asset->name()) {
      throw std::invalid_argument("the asset library already holds a " + std::string(asset->kind()) + " named \"" +
                                  asset->name() + "\"");
    }
  }
  assets_.push_back(std::move(asset));
}

Asset* AssetLibrary::findAny(std::string_view name) const {
  // A scenario names a texture or a material most of the time; look there first.
  if (Asset* a = texture(name)) return a;
  if (Asset* a = material(name)) return a;
  // Covers the remaining kinds; if a mesh and a sound share the name, the one added first wins.
  for (const auto& a : assets_) {
    if (a->name() == name) return a.get();
  }
  return nullptr;
}

Texture* AssetLibrary::texture(std::string_view name) const { return find<Texture>(name); }
Material* AssetLibrary::material(std::string_view name) const { return find<Material>(name); }
Mesh* AssetLibrary::mesh(std::string_view name) const { return find<Mesh>(name); }
AudioClip* AssetLibrary::audioClip(std::string_view name) const { return find<AudioClip>(name); }
AnimationClip* AssetLibrary::animationClip(std::string_view name) const { return find<AnimationClip>(name); }
AnimatorController* AssetLibrary::controller(std::string_view name) const { return find<AnimatorController>(name); }

}  // namespace fw
