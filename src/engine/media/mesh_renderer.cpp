/*
 * Ties a mesh and its material to an object and lists itself in the RenderWorld while enabled. The
 * shared material is used until something asks for material(), which makes a private copy on first
 * use and returns that same copy afterwards.
 */
#include "engine/media/mesh_renderer.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"

namespace fw {

void MeshRenderer::setSharedMaterial(Material* material) {
  shared_.reset(material);
  // Values set on the private copy are lost here; the next material() call copies the new shared
  // one.
  own_.reset();
}

Material& MeshRenderer::material() {
  if (own_ == nullptr) {
    if (Material* shared = shared_.get()) {
      own_ = shared->instantiate();
    } else {
      own_ = std::make_unique<Material>("Default (Instance)");
    }
  }
  return *own_;
}

Bounds MeshRenderer::worldBounds() const {
  Bounds out;
  const Mesh* m = mesh.get();
  if (m == nullptr || m->bounds().empty()) return out;
  const Bounds& local = m->bounds();
  const Mat4 toWorld = transform().localToWorld();
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p((corner & 1) != 0 ? local.max.x : local.min.x, (corner & 2) != 0 ? local.max.y : local.min.y,
                 (corner & 4) != 0 ? local.max.z : local.min.z);
    // All eight corners are needed, since a rotation can make a different one the extreme on each
    // axis. Corner 5, for example, is max x, min y, max z.
    out.encapsulate(Vec3(toWorld * Vec4(p, 1.0f)));
  }
  return out;
}

float MeshRenderer::animatedAlpha() const {
  const Material* m = sharedMaterial();
  return m != nullptr ? m->color.a : 1.0f;
}

// Going through material() keeps the fade off other renderers that share the asset.
void MeshRenderer::setAnimatedAlpha(float alpha) { material().color.a = alpha; }

void MeshRenderer::OnEnable() {
  if (auto* world = runtime().module<RenderWorld>()) world->add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* world = runtime().module<RenderWorld>()) world->remove(*this);
}

void MeshRenderer::reflect(Reflection& r) {
  r.field("castShadows", castShadows);
  r.field("receiveShadows", receiveShadows);
}

}  // namespace fw
