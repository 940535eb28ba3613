/*
 * Turns particles into camera-facing quads on the CPU and draws them with one shared vertex array.
 * For each enabled system that has particles, draw() fills order_, builds vertices_ from it,
 * uploads them and issues one indexed draw. GL state common to the systems is set at the first of
 * these and partly put back at the end, so a call with nothing to draw leaves the GL alone. The
 * index buffer and the scratch vectors are kept between calls and grow as needed.
 */
#include "render/particle_renderer.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/game_object.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/material.hpp"
#include "engine/media/particle_system.hpp"
#include "engine/media/render_settings.hpp"
#include "render/shader_sources.hpp"
#include "render/texture_cache.hpp"

namespace fw {

ParticleRenderer::ParticleRenderer(TextureCache& textures)
    : textures_(textures), program_("particle", shaders::kParticleVertex, shaders::kParticleFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // This binding is stored in the vertex array, so draw() gets the indices by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Expects vao_ bound, since binding an index buffer changes whichever vertex array is current. The
// capacity at least doubles when it grows: after 100 quads, a request for 101 makes room for 200.
void ParticleRenderer::ensureIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<std::uint32_t> indices;
  indices.reserve(indexQuads_ * 6);
  for (std::uint32_t q = 0; q < indexQuads_; ++q) {
    // Four vertices and six indices a quad, the two triangles sharing the edge from v + 1 to v +
    // 2: quad 1 gives 4, 5, 6 and 6, 5, 7.
    const std::uint32_t v = q * 4;
    for (std::uint32_t i : {v, v + 1, v + 2, v + 2, v + 1, v + 3}) indices.push_back(i);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
}

int ParticleRenderer::draw(const Camera& camera, const Mat4& viewProjection, const RenderSettings& settings,
                           const std::vector<ParticleSystem*>& systems) {
  int drawn = 0;
  const Vec3 eye = camera.transform().position();
  const Vec3 right = camera.transform().right();
  const Vec3 up = camera.transform().up();
  bool started = false;

  for (const ParticleSystem* system : systems) {
    if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
    const Material* m = system->material.get();
    const Color tint = m != nullptr ? m->color : Color{};
    const bool additive = m != nullptr && m->blend == BlendMode::Additive;
    const GLuint texture = m != nullptr && m->mainTexture() != nullptr ? textures_.get(m->mainTexture()) : textures_.spot();
    // World-space particles already hold world positions, so they must not follow the system's
    // transform.
    const Mat4 toWorld = system->worldSpace ? Mat4(1.0f) : system->transform().localToWorld();

    const auto& list = system->particles();
    order_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Vec3 p = Vec3(toWorld * Vec4(list[i].position, 1.0f));
      // The squared distance sorts the same as the distance and needs no root: 3 and 5 become 9
      // and 25.
      order_.emplace_back(glm::dot(p - eye, p - eye), i);
    }
    // Blended quads cover each other: the far ones go first.
    if (!additive) std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    vertices_.clear();
    for (const auto& [distance, i] : order_) {
      const Particle& p = list[i];
      const Vec3 centre = Vec3(toWorld * Vec4(p.position, 1.0f));
      // Half the size to either side, along the camera's axes. The size does not go through
      // toWorld, so a scaled transform spreads the particles without enlarging their quads.
      const Vec3 r = right * (p.size * 0.5f);
      const Vec3 u = up * (p.size * 0.5f);
      const Vec4 c(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
      // The order is top left, bottom left, top right, bottom right, which the pattern in
      // ensureIndices() relies on.
      vertices_.push_back({centre - r + u, {0.0f, 0.0f}, c});
      vertices_.push_back({centre - r - u, {0.0f, 1.0f}, c});
      vertices_.push_back({centre + r + u, {1.0f, 0.0f}, c});
      vertices_.push_back({centre + r - u, {1.0f, 1.0f}, c});
    }

    if (!started) {
      started = true;
      program_.use();
      program_.set("uViewProjection", viewProjection);
      program_.set("uTexture", 0);
      program_.set("uCameraPosition", eye);
      program_.set("uFogMode", static_cast<int>(settings.fog));
      program_.set("uFogColor", Vec3(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b));
      program_.set("uFogParams", Vec3(settings.fogDensity, settings.fogStart, settings.fogEnd));
      glBindVertexArray(vao_);
      glEnable(GL_DEPTH_TEST);
      // The depth test still hides particles behind the scene, but without depth writes they
      // cannot cut holes in one another.
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
    }
    // Has to follow the block above, which binds vao_ for the first system.
    ensureIndices(list.size());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for every system, so the GL need not finish drawing the last one first.
    vertexCapacity_ = std::max(vertexCapacity_, vertices_.size());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    // The storage may be larger than this system needs; the index count below keeps the unfilled
    // rest from being read.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    program_.set("uAdditive", additive ? 1 : 0);
    if (additive) {
      // Adding gives the same sum in whatever order the quads come, which is why these systems
      // skip the sort.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      // Alpha takes the factor GL_ONE so that an opaque target stays opaque: 0.5 over 1 gives 0.5
      // + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.size() * 6), GL_UNSIGNED_INT, nullptr);
    drawn += static_cast<int>(list.size());
  }
  // Face culling stays off here; SceneRenderer::drawCamera() enables it again before its own
  // meshes.
  if (started) {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  return drawn;
}

}  // namespace fw
