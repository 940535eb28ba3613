/*
 * Holds a scene's root objects in an owning list. Adding appends a root, while detaching gives
 * ownership back to the caller. Both keep each root's siblingIndex_ equal to its position in the
 * list.
 */
#include "engine/core/scene.hpp"

namespace fw {

Scene::~Scene() = default;

GameObject& Scene::createRoot(std::string name) { return addRoot(std::make_unique<GameObject>(std::move(name))); }

GameObject& Scene::addRoot(std::unique_ptr<GameObject> root) {
  GameObject& ref = *root;
  ref.parent_ = nullptr;
  ref.transform_.markStale();
  ref.setSceneOfRoot(this);
  ref.transform_.parentChanged();
  // Read before the push, so the old size is the new root's index.
  ref.siblingIndex_ = static_cast<int>(roots_.size());
  roots_.push_back(std::move(root));
  return ref;
}

GameObject* Scene::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    // Names may repeat: for "A/B", a first root A without a B does not end the search, and the
    // next A is tried.
    if (r->name() != head || r->pendingDestroy()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (GameObject* found = r->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::unique_ptr<GameObject> Scene::detachRoot(GameObject& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == &root) {
      std::unique_ptr<GameObject> out = std::move(*it);
      roots_.erase(it);
      // Closes the gap: with 0, 1, 2 and the middle one gone, 2 becomes 1.
      renumberRoots();
      out->setSceneOfRoot(nullptr);
      return out;
    }
  }
  return nullptr;
}

void Scene::renumberRoots() {
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->siblingIndex_ = static_cast<int>(i);
}

}  // namespace fw
