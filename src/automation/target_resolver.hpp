#pragma once

#include <map>
#include <string>
#include <string_view>

#include "automation/target.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/value.hpp"

namespace fw {
class Runtime;
}

namespace fareway::scenario {

// What a target names in the running game: an object, a component, the
// value of a field (read when it was resolved), or an array or record field.
struct Resolved {
  enum class Kind { Object, Component, Value, Array, Record };

  Kind kind = Kind::Value;
  fw::Ref<fw::GameObject> object;    // Object
  fw::Ref<fw::Component> component;  // Component
  fw::Value value;                   // Value
  fw::Field field;                   // the field behind a Value, Array or Record
  bool hasField = false;
  fw::Ref<fw::Component> owner;  // the component that holds the field
  bool ownedField = false;       // false for static fields and plain values

  static Resolved ofObject(fw::GameObject& o);
  static Resolved ofComponent(fw::Component& c);
  static Resolved ofValue(fw::Value v);

  // The object it stands for: the object, a component's object, or the
  // object or component a value refers to; null when it names none.
  fw::GameObject* asObject() const;
  // The component itself, or the one a value refers to.
  fw::Component* asComponent() const;
  // As a value: objects and components as references to them.
  fw::Value asValue() const;
  // What `let` keeps: objects and components by reference, scalar values as they are now.
  Resolved frozen() const;
};

using Bindings = std::map<std::string, Resolved, std::less<>>;

// Finds what targets name in the live scenes, through the runtime's script
// registry (class names, static fields, static Instance) and the components'
// reflected fields. Throws ResolveError.
class TargetResolver {
 public:
  TargetResolver(const fw::Runtime& runtime, const Bindings& bindings) : runtime_(runtime), bindings_(bindings) {}

  const fw::Runtime& runtime() const { return runtime_; }

  Resolved resolve(const TargetExpr& target) const;
  // The target's steps taken from start instead of from its base.
  Resolved follow(Resolved start, const TargetExpr& target) const;
  // The object the target stands for; ResolveError when it names none.
  fw::GameObject& object(const TargetExpr& target) const;

  // The live instance of a script class (its static Instance, else the only one).
  fw::Component& instance(std::string_view className) const;
  // ResolveError (not missing) for a class that is neither registered nor live.
  void requireClass(std::string_view className) const;
  // Whether the game registers that script class or has a live instance of it.
  bool knowsClass(std::string_view className) const;

 private:
  Resolved base(const TargetExpr& t, std::size_t& firstStep) const;
  Resolved step(const Resolved& cur, const TargetExpr::Step& s, const TargetExpr& t) const;
  Resolved fieldOf(fw::Component& c, const std::string& name, const TargetExpr& t) const;
  fw::GameObject& objectFor(const Resolved& cur, const TargetExpr& t) const;

  const fw::Runtime& runtime_;
  const Bindings& bindings_;
};

}  // namespace fareway::scenario
