/*
 * Keeps the lists of what can be drawn and finds the render settings in force. The lists hold
 * plain pointers, so a component must be removed before it is destroyed. Settings come from the
 * active scene's roots first, else from the fallback, which is reset when that scene unloads.
 */
#include "engine/media/render_world.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/scene_render_settings.hpp"

namespace fw {

namespace {

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
  // Erasing keeps the others in order, which camerasByDepth() relies on for ties.
  std::erase(list, &item);
}

}  // namespace

RenderSettings* RenderWorld::settingsOf(const Scene& scene) {
  for (const auto& root : scene.roots()) {
    // A root awaiting destruction no longer counts; among the others, the first with settings
    // wins.
    if (root->pendingDestroy()) continue;
    if (auto* s = root->getComponent<SceneRenderSettings>()) return &s->settings;
  }
  return nullptr;
}

RenderSettings& RenderWorld::renderSettings() {
  if (Scene* scene = runtime_.activeScene()) {
    if (RenderSettings* own = settingsOf(*scene)) return *own;
  }
  return fallback_;
}

void RenderWorld::setResolution(int percent) {
  resolution_ = percent == 100 || percent == 75 || percent == 50 ? percent : kAutoResolution;
}

void RenderWorld::sceneUnloading(Scene& scene) {
  // The next scene starts from the defaults unless its content says otherwise.
  if (&scene == runtime_.activeScene()) fallback_ = RenderSettings{};
}

std::vector<Camera*> RenderWorld::camerasByDepth() const {
  // Sorting a copy leaves cameras_ in enabling order.
  std::vector<Camera*> out = cameras_;
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void RenderWorld::remove(Camera& c) { removeFrom(cameras_, c); }
void RenderWorld::remove(Light& l) { removeFrom(lights_, l); }
void RenderWorld::remove(MeshRenderer& r) { removeFrom(renderers_, r); }
void RenderWorld::remove(ParticleSystem& p) { removeFrom(particles_, p); }

}  // namespace fw
