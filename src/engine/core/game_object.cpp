/*
 * Keeps the tree of scene objects linked both ways: a parent holds its children by unique_ptr, and
 * a child points back through parent_ and knows its place through siblingIndex_. Scene and runtime
 * are found by climbing to the root, so a tree that hangs from no scene gets null and tells no
 * runtime of its changes. Adding, moving and switching objects updates links and flags first and
 * calls the runtime after, so that it meets the tree in its new state.
 */
#include "engine/core/game_object.hpp"

#include <cassert>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace fw {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// One inactive ancestor is enough for false, whatever the object's own flag says.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return *o;
}

// Asks the root, because scene_ is null on an object that has a parent.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o->scene_;
}

Runtime* GameObject::runtime() const {
  Scene* s = scene();
  return s != nullptr ? s->runtime() : nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
  activeSelf_ = active;
  Runtime* r = runtime();
  // Under an inactive ancestor only the flag changes: the subtree was off already and stays off
  // until that ancestor is switched on.
  if (r == nullptr || !parentActive || pendingDestroy_) return;
  if (active) {
    r->treeActivated(*this);
  } else {
    r->treeDeactivated(*this);
  }
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Follows the first child of each name and never goes back to try a later one of the same name.
// For "a/b" it takes child "a", then looks for "b" in it; an empty path gives the object itself.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : o->children_) {
      if (c->name_ == head && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(o);
}

// Unlike find, this does not skip objects that are pending destruction.
GameObject* GameObject::findInDescendants(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& c : children_) {
    if (GameObject* found = c->findInDescendants(name)) return found;
  }
  return nullptr;
}

GameObject& GameObject::createChild(std::string name) { return addChild(std::make_unique<GameObject>(std::move(name))); }

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  ref.parent_ = this;
  ref.scene_ = nullptr;
  ref.transform_.markStale();
  ref.transform_.parentChanged();
  ref.siblingIndex_ = static_cast<int>(children_.size());
  children_.push_back(std::move(child));
  // As the last child it leaves the scene order of everything else as it was.
  if (Runtime* r = runtime(); r != nullptr && ref.activeInHierarchy()) r->treeActivated(ref);
  return ref;
}

// Hands ownership to the caller, or returns null when the object is not a child of this one.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      // Counted while it still has the runtime above it.
      child.transform_.parentChanged();
      std::unique_ptr<GameObject> out = std::move(*it);
      children_.erase(it);
      // The erase moved the later children down by one, so their stored indices must follow.
      renumberChildren();
      out->parent_ = nullptr;
      out->transform_.markStale();
      return out;
    }
  }
  return nullptr;
}

void GameObject::renumberChildren() {
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->siblingIndex_ = static_cast<int>(i);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && newParent != nullptr) return;
  for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  Scene* oldScene = scene();
  Scene* targetScene = newParent != nullptr ? newParent->scene() : oldScene;
  if (newParent == nullptr && parent_ == nullptr) return;
  const bool wasActive = activeInHierarchy();
  // The world pose is read before the links change, since afterwards it would be worked out under
  // the new parent.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();

  // From here self alone owns this object; it must reach its new owner, or the object is destroyed
  // inside its own method.
  std::unique_ptr<GameObject> self = parent_ != nullptr ? parent_->detachChild(*this)
                                                        : (oldScene != nullptr ? oldScene->detachRoot(*this) : nullptr);
  assert(self != nullptr);
  if (newParent != nullptr) {
    parent_ = newParent;
    transform_.markStale();
    transform_.parentChanged();
    siblingIndex_ = static_cast<int>(newParent->children_.size());
    newParent->children_.push_back(std::move(self));
  } else {
    assert(targetScene != nullptr && "an object outside a scene needs a parent");
    targetScene->addRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    // Undoes the new parent's scale: a world scale of 6 under a parent scaled by 2 becomes a local
    // scale of 3.
    const Vec3 parentScale = parent_ != nullptr ? parent_->transform_.lossyScale() : Vec3(1.0f);
    transform_.setLocalScale(worldScale / parentScale);
  } else {
    transform_.setLocalPosition(transform_.localPosition());
  }

  Runtime* r = runtime();
  if (r == nullptr) return;
  r->orderChanged();
  const bool nowActive = activeInHierarchy();
  // A move between two active parents, or two inactive ones, calls neither of these.
  if (wasActive && !nowActive) r->treeDeactivated(*this);
  if (!wasActive && nowActive) r->treeActivated(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  // The owner is set before the runtime hears of the component, which may then use its object.
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (Runtime* r = runtime()) r->componentAdded(ref);
}

Component* GameObject::componentByClass(std::string_view className) const {
  for (const auto& c : components_) {
    if (c->className() == className && !c->pendingDestroy()) return c.get();
  }
  return nullptr;
}

}  // namespace fw
