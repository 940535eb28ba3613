/*
 * Adds the three media modules to a runtime and later looks them up again, handing them out as
 * references that own nothing.
 */
#include "engine/media/media.hpp"

#include <stdexcept>

#include "engine/core/runtime.hpp"

namespace fw {

MediaModules installMedia(Runtime& runtime, std::unique_ptr<AudioBackend> audioBackend) {
  AssetLibrary& assets = runtime.addModule<AssetLibrary>();
  AudioSystem& audio = runtime.addModule<AudioSystem>(std::move(audioBackend));
  RenderWorld& world = runtime.addModule<RenderWorld>(runtime);
  return {assets, audio, world};
}

MediaModules mediaOf(Runtime& runtime) {
  auto* assets = runtime.module<AssetLibrary>();
  auto* audio = runtime.module<AudioSystem>();
  auto* world = runtime.module<RenderWorld>();
  // One missing module is enough to throw, since the references in MediaModules cannot be null.
  if (assets == nullptr || audio == nullptr || world == nullptr) {
    throw std::logic_error("the media modules are not installed in this runtime");
  }
  return {*assets, *audio, *world};
}

}  // namespace fw
