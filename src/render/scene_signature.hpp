#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace fw {

class Camera;
class RenderWorld;

// A fingerprint of everything the cameras' pictures are drawn from: the
// cameras and the size they draw at, the render settings, the lights, every
// mesh renderer with its mesh, material, texture and place. Equal from one
// frame to the next, the scene's picture is too, and the renderer shows the
// one it kept (a menu that stands still costs its UI alone). Nothing while
// particles are alive: they move every frame.
std::optional<std::uint64_t> sceneSignature(const RenderWorld& world,
                                            const std::vector<const Camera*>& cameras,
                                            const glm::ivec2& size);

}  // namespace fw
