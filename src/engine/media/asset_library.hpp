#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime_module.hpp"
#include "engine/media/asset.hpp"

namespace fw {

class Texture;
class Material;
class Mesh;
class AudioClip;
class AnimationClip;
class AnimatorController;

// The shared assets of a run, by name: textures, materials, meshes, sounds,
// animations. Content fills it once and every scene uses it; a name is unique
// among the assets of one kind.
class AssetLibrary : public RuntimeModule {
 public:
  // Takes the asset; throws std::invalid_argument when an asset of that kind
  // already has its name (content must not build an asset twice).
  template <class T>
  T& add(std::unique_ptr<T> asset) {
    T& ref = *asset;
    adopt(std::move(asset));
    return ref;
  }
  // The asset of that kind and name, built by make on first use.
  template <class T>
  T& findOrAdd(std::string_view name, const std::function<std::unique_ptr<T>()>& make) {
    if (T* found = find<T>(name)) return *found;
    return add(make());
  }
  template <class T>
  T* find(std::string_view name) const {
    for (const auto& a : assets_) {
      if (auto* t = dynamic_cast<T*>(a.get()); t != nullptr && a->name() == name) return t;
    }
    return nullptr;
  }
  // Any asset of that name, textures first, then materials, meshes, clips.
  Asset* findAny(std::string_view name) const;

  Texture* texture(std::string_view name) const;
  Material* material(std::string_view name) const;
  Mesh* mesh(std::string_view name) const;
  AudioClip* audioClip(std::string_view name) const;
  AnimationClip* animationClip(std::string_view name) const;
  AnimatorController* controller(std::string_view name) const;

  std::size_t size() const { return assets_.size(); }
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

 private:
  void adopt(std::unique_ptr<Asset> asset);
  std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace fw
