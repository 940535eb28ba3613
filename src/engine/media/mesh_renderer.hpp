#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/media/alpha_target.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"

namespace fw {

// Draws a mesh with one material. The renderer draws the shared material
// asset until material() is first called; from then on it draws its own copy,
// so changes through material() touch this object only, while changes to the
// shared asset reach every renderer still drawing it.
class MeshRenderer : public Behaviour, public AlphaTarget {
  FW_COMPONENT(MeshRenderer)

 public:
  bool receivesFrameUpdates() const override { return false; }
  MeshRenderer() = default;
  MeshRenderer(Mesh* mesh, Material* material) : mesh(mesh), shared_(material) {}

  Ref<Mesh> mesh;
  // A plainer stand-in for mesh, drawn when the nearest point of the bounds
  // is more than farDistance metres from the camera; none: always mesh.
  Ref<Mesh> farMesh;
  float farDistance = 0.0f;  // metres
  bool castShadows = true;
  bool receiveShadows = true;

  // What the renderer draws with: its own copy once there is one, else the shared asset.
  Material* sharedMaterial() const { return own_ != nullptr ? own_.get() : shared_.get(); }
  // Draws the given asset from now on; drops the renderer's own copy.
  void setSharedMaterial(Material* material);
  // The renderer's own copy, made from the shared asset on first call (from
  // a default white material when it has none).
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }

  // World-space bounds of the mesh under this object's transform; empty without a mesh.
  Bounds worldBounds() const;

  float animatedAlpha() const override;
  void setAnimatedAlpha(float alpha) override;  // through the renderer's own copy

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;

 private:
  Ref<Material> shared_;
  std::unique_ptr<Material> own_;
};

}  // namespace fw
