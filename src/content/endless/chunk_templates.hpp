#pragma once

#include <string>

#include "content/endless/chunk_catalogue.hpp"
#include "content/world/world_assets.hpp"
#include "engine/core/runtime.hpp"

namespace fw {
class AssetLibrary;
}

namespace fareway {

// The template of one chunk kind laid with one layout (chunkVariantNames()):
// the ground, the road and its lines, the exit volume with its TriggerExit,
// the lane the autopilot follows (ChunkRoute) and the layout's objects. The
// road meshes are made once in the library; every copy shares them.
fw::ObjectTemplate chunkTemplate(fw::AssetLibrary& library, const WorldAssets& look,
                                 const ChunkKind& kind, const std::string& variant);

}  // namespace fareway
