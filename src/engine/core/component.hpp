#pragma once

#include <string_view>

#include "engine/core/ref.hpp"

namespace fw {

class GameObject;
class Transform;
class Runtime;
class Reflection;

// Declares a component class's name for the reflection and the scenario
// runner; every concrete component writes it once in its class body.
#define FW_COMPONENT(Name) \
 public:                   \
  std::string_view className() const override { return #Name; }

// Anything attached to a GameObject. Plain components (renderers, colliders,
// labels) have no callbacks of their own; Behaviour adds the lifecycle.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The runtime of the scene this component is in; null while its object is
  // being built outside a live scene.
  Runtime* runtimePtr() const;
  Runtime& runtime() const;
  bool compareTag(std::string_view tag) const;

  virtual std::string_view className() const = 0;
  // Declares fields and public operations by name (see reflection.hpp).
  virtual void reflect(Reflection&) {}
  // Plain components are always on; Behaviour overrides these.
  virtual bool enabled() const { return true; }
  virtual void setEnabled(bool) {}
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner_ = nullptr;
  bool pendingDestroy_ = false;
};

}  // namespace fw
