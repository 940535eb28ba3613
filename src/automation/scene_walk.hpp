#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace fw {
class Runtime;
class GameObject;
class Component;
}  // namespace fw

namespace fareway::scenario {

// Every object of the live scenes in scene order (the active scene, then the
// persistent one; depth first, children in order), active or not. Objects
// waiting to be destroyed are left out, with their subtrees.
void forEachObject(const fw::Runtime& runtime, const std::function<void(fw::GameObject&)>& visit);

// The live components of that class, in scene order, active or not.
std::vector<fw::Component*> instancesOf(const fw::Runtime& runtime, std::string_view className);

// "/Root/Child" for messages.
std::string pathOf(const fw::GameObject& object);

}  // namespace fareway::scenario
