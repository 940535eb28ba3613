#pragma once

#include <string>
#include <string_view>

#include "automation/scenario_error.hpp"
#include "automation/scene_walk.hpp"
#include "automation/target_resolver.hpp"
#include "engine/core/game_object.hpp"

namespace fareway::scenario {

inline std::string yesNo(bool b) { return b ? "true" : "false"; }

// The component of class C that a target names: the component itself, or the
// first one on the object it stands for. what names C in the error.
template <class C>
C& componentOn(const Resolved& r, const TargetExpr& t, std::string_view what) {
  if (auto* c = dynamic_cast<C*>(r.asComponent())) return *c;
  fw::GameObject* o = r.asObject();
  if (o == nullptr)
    throw ResolveError(t.text + ": names no object, so it has no " + std::string(what), false);
  if (C* c = o->getComponent<C>()) return *c;
  throw ResolveError(t.text + ": " + pathOf(*o) + " has no " + std::string(what), true);
}

}  // namespace fareway::scenario
