#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace fw {

class Scene;
class Runtime;

// A scene object: name, tag, active flag, transform, ordered children and
// components. A parent owns its children; a scene owns its roots. The
// lifecycle rules that activation triggers are in behaviour.hpp.
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  // Exact comparison, case included.
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Takes effect at once: the subtree's behaviours are woken, enabled or
  // disabled before this returns (when the object is in a live scene).
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject& root();
  Scene* scene() const;
  Runtime* runtime() const;
  bool pendingDestroy() const { return pendingDestroy_; }

  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int siblingIndex() const { return siblingIndex_; }
  // A descendant by a path of names separated by '/', active or not.
  GameObject* find(std::string_view path) const;
  // The first descendant with that name, depth first (the object itself included).
  GameObject* findInDescendants(std::string_view name);

  GameObject& createChild(std::string name);
  // Adopts a freshly built tree; its local pose is kept as given.
  GameObject& addChild(std::unique_ptr<GameObject> child);
  // Moves this object under newParent (null: to the root of its scene).
  void setParent(GameObject* newParent, bool worldPositionStays = true);

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->pendingDestroy()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->pendingDestroy()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void collectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& c : children_) c->collectComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() {
    for (GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentByClass(std::string_view className) const;

 private:
  friend class Scene;
  friend class Runtime;
  void attach(std::unique_ptr<Component> component);
  std::unique_ptr<GameObject> detachChild(GameObject& child);
  void renumberChildren();
  void setSceneOfRoot(Scene* scene) { scene_ = scene; }

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  int siblingIndex_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fw
