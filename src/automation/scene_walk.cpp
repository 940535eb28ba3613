/*
 * Visits the object trees of the live scenes from the roots down, finds components by class on top
 * of that walk, and names an object by climbing from it to its root.
 */
#include "automation/scene_walk.hpp"

#include <string>

#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

void walk(fw::GameObject& o, const std::function<void(fw::GameObject&)>& visit) {
  if (o.pendingDestroy()) return;
  visit(o);
  for (const auto& child : o.children()) walk(*child, visit);
}

}  // namespace

void forEachObject(const fw::Runtime& runtime, const std::function<void(fw::GameObject&)>& visit) {
  for (fw::Scene* scene : runtime.liveScenes()) {
    for (const auto& root : scene->roots()) walk(*root, visit);
  }
}

std::vector<fw::Component*> instancesOf(const fw::Runtime& runtime, std::string_view className) {
  std::vector<fw::Component*> out;
  forEachObject(runtime, [&](fw::GameObject& o) {
    for (const auto& c : o.components()) {
      // A component is tested by itself, as the walk has only tested its object.
      if (!c->pendingDestroy() && c->className() == className) out.push_back(c.get());
    }
  });
  return out;
}

std::string pathOf(const fw::GameObject& object) {
  std::string path;
  // Names are put in front on the way up: "/Child" first, then "/Root/Child".
  for (const fw::GameObject* o = &object; o != nullptr; o = o->parent()) path = "/" + o->name() + path;
  return path;
}

}  // namespace fareway::scenario
