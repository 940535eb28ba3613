/*
 * Folds the state a frame is drawn from into one 64-bit number, so two frames can be compared
 * without keeping a copy of either. The texture, material and mesh helpers feed one running hash,
 * adding an object's address first and then its values. The hash depends on order, so the same
 * lights or renderers listed in another order give another number.
 */
#include "render/scene_signature.hpp"

#include <cstring>
#include <type_traits>

#include "engine/core/game_object.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/particle_system.hpp"
#include "engine/media/render_world.hpp"
#include "engine/media/texture.hpp"

namespace fw {

namespace {

// 64-bit FNV-1a over the bytes of the values added.
class Fingerprint {
 public:
  template <typename T>
  void add(const T& value) {
    // Smart pointers and strings fail this check, so callers pass get() or the single values.
    // Padding bytes would be hashed too: add the members of a padded struct one by one.
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

void addTexture(Fingerprint& f, const Texture* t) {
  // Added before the null check, so gaining or losing a texture changes the hash as well.
  f.add(t);
  if (t == nullptr) return;
  f.add(t->revision());
  f.add(t->width());
  f.add(t->height());
  f.add(t->wrap);
  f.add(t->filter);
}

void addMaterial(Fingerprint& f, const Material* m) {
  f.add(m);
  if (m == nullptr) return;
  f.add(m->shader);
  f.add(m->blend);
  f.add(m->color);
  f.add(m->textureScale(Material::kMainTexture));
  f.add(m->mainTextureOffset());
  addTexture(f, m->mainTexture());
}

// What the mesh cache looks at to see whether a mesh changed.
void addMesh(Fingerprint& f, const Mesh* m) {
  f.add(m);
  if (m == nullptr) return;
  f.add(m->firstIndex());
  f.add(m->partIndexCount());
  f.add(m->vertices.size());
  f.add(m->indices.size());
  f.add(m->bounds());
  // A part also depends on the mesh it was cut from; the recursion ends at a mesh whose whole() is
  // null.
  if (m->whole() != nullptr) addMesh(f, m->whole());
}

}  // namespace

std::optional<std::uint64_t> sceneSignature(const RenderWorld& world,
                                            const std::vector<const Camera*>& cameras,
                                            const glm::ivec2& size) {
  for (const ParticleSystem* p : world.particleSystems()) {
    // Systems that are disabled or have no live particles do not prevent a signature.
    if (p->isActiveAndEnabled() && p->particleCount() > 0) return std::nullopt;
  }
  Fingerprint f;
  f.add(size);
  for (const Camera* c : cameras) {
    f.add(c);
    f.add(c->viewMatrix());
    // The argument is fixed, so this changes only with the camera itself; the picture's size is
    // already in the hash.
    f.add(c->projectionMatrix(1.0f));
    f.add(c->clear);
    f.add(c->background);
    f.add(c->viewport);
  }
  // The settings are the active scene's, which the world hands out for writing only.
  const RenderSettings& s = const_cast<RenderWorld&>(world).renderSettings();
  addMaterial(f, s.skybox.get());
  f.add(s.ambientLight);
  f.add(s.fog);
  f.add(s.fogColor);
  f.add(s.fogDensity);
  f.add(s.fogStart);
  f.add(s.fogEnd);
  for (const Light* l : world.lights()) {
    f.add(l);
    // Disabled lights are hashed too, so switching one on or off shows up through this flag.
    f.add(l->isActiveAndEnabled());
    f.add(l->type);
    f.add(l->color);
    f.add(l->intensity);
    f.add(l->range);
    f.add(l->spotAngle);
    f.add(l->transform().position());
    f.add(l->direction());
  }
  for (const MeshRenderer* r : world.renderers()) {
    f.add(r);
    f.add(r->isActiveAndEnabled());
    addMesh(f, r->mesh.get());
    addMesh(f, r->farMesh.get());
    f.add(r->farDistance);
    addMaterial(f, r->sharedMaterial());
    f.add(r->transform().localToWorld());
  }
  return f.value();
}

}  // namespace fw
