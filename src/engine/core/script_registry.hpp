#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.hpp"

namespace fw {

// The game's script classes by name, for the scenario runner: their static
// fields, their static Instance where they have one, and fresh instances.
class ScriptRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<void(Reflection&)> reflectStatics;  // may be empty
    std::function<Component*()> instance;             // the static Instance, when the class has one
    std::function<Component&(GameObject&)> addTo;     // a fresh instance on that object
  };

  template <class T>
  void add(std::string_view name) {
    Entry e{std::string(name), {}, {}, {}};
    if constexpr (requires(Reflection& r) { T::reflectStatics(r); }) {
      e.reflectStatics = [](Reflection& r) { T::reflectStatics(r); };
    }
    if constexpr (requires { T::Instance.get(); }) {
      e.instance = []() -> Component* { return T::Instance.get(); };
    }
    if constexpr (std::is_default_constructible_v<T>) {
      e.addTo = [](GameObject& object) -> Component& { return object.addComponent<T>(); };
    }
    entries_.push_back(std::move(e));
  }

  const Entry* find(std::string_view name) const {
    for (const auto& e : entries_) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace fw
