#pragma once

#include <memory>

#include "engine/media/asset_library.hpp"
#include "engine/media/audio_backend.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/render_world.hpp"

namespace fw {

class Runtime;

// The media modules of one runtime.
struct MediaModules {
  AssetLibrary& assets;
  AudioSystem& audio;
  RenderWorld& world;
};

// Adds the asset library, the audio system (on the given device; the null
// device when none) and the render world to the runtime, before any scene loads.
MediaModules installMedia(Runtime& runtime, std::unique_ptr<AudioBackend> audioBackend = nullptr);
// The modules installMedia added; throws std::logic_error when they are missing.
MediaModules mediaOf(Runtime& runtime);

}  // namespace fw
