#pragma once

#include <string>
#include <string_view>

namespace fw::shaders {

// Most point and spot lights that light one surface (the nearest to it win).
inline constexpr int kMaxPointLights = 8;

// Meshes: lit (one directional light and ambient, and with pointLights the
// point and spot lights that reach the mesh) or unlit, textured and tinted,
// with fog by the distance ahead of the camera. Made by surfaceSource.
extern const std::string_view kSurfaceVertex;
extern const std::string_view kSurfaceFragment;
// One stage of the surface program, with or without point and spot lights,
// for linear fog or none, or for exponential fog.
std::string surfaceSource(std::string_view stage, bool pointLights, bool exponentialFog);
// The sky behind everything: a dome round the camera showing the sky
// material's texture (its top row at the zenith, its width round the horizon).
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
// Camera-facing particle quads, coloured per vertex, fogged.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
// Screen-space UI triangles in pixels.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace fw::shaders
