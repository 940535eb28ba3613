#pragma once

#include <string_view>

namespace fw::shaders {

// Most point and spot lights that light one surface (the nearest to the camera win).
inline constexpr int kMaxPointLights = 8;

// Meshes: lit (one directional light, point and spot lights, ambient) or
// unlit, textured and tinted, with distance fog.
extern const std::string_view kSurfaceVertex;
extern const std::string_view kSurfaceFragment;
// The sky behind everything: a full-screen triangle that looks the view ray
// up in the sky material's texture (top row at the zenith).
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
// Camera-facing particle quads, coloured per vertex, fogged.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
// Screen-space UI triangles in pixels.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace fw::shaders
