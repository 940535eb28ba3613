/*
 * Reaches through the owning object for a component's transform, tag and runtime, so a component
 * that has no owner yet can only ask runtimePtr.
 */
#include "engine/core/component.hpp"

#include <cassert>

#include "engine/core/game_object.hpp"

namespace fw {

Transform& Component::transform() const { return owner_->transform(); }

// Null without an owner too.
Runtime* Component::runtimePtr() const { return owner_ != nullptr ? owner_->runtime() : nullptr; }

Runtime& Component::runtime() const {
  Runtime* r = runtimePtr();
  assert(r != nullptr && "the component is not in a live scene");
  return *r;
}

bool Component::compareTag(std::string_view tag) const { return owner_->compareTag(tag); }

}  // namespace fw
