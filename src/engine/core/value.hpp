#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {

class GameObject;
class Component;

// A parameterless callback handed to an operation (a reward, a failure).
struct Callback {
  std::function<void()> call;
  // Functions cannot be compared: only two empty callbacks are the same.
  friend bool operator==(const Callback& a, const Callback& b) { return !a.call && !b.call; }
};

// What a field that owns an object of a package (an ad network's banner
// view or loaded ad) shows: whether it holds one.
struct Handle {
  bool set = false;
  bool operator==(const Handle&) const = default;
};

// A field's value or an operation's argument as the reflection passes it around.
// Ref<Object> carries anything else a scene refers to, such as assets.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec3, Color,
                           Ref<GameObject>, Ref<Component>, Ref<Object>, Callback, Handle>;

bool isNumber(const Value& v);
double toNumber(const Value& v);
// The object a value stands for: the object itself, or a component's object.
GameObject* toObject(const Value& v);
std::string describe(const Value& v);

}  // namespace fw
