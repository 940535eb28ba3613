/*
 * Reads the values that reflection passes around as a number, as the game object they refer to, or
 * as text. A conversion that does not apply gives 0 or null instead of an error, while describe
 * has a branch for each alternative of the variant.
 */
#include "engine/core/value.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"

namespace fw {

bool isNumber(const Value& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
         std::holds_alternative<bool>(v);
}

double toNumber(const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  // Also the result for a real zero, so ask isNumber first where the difference matters.
  return 0.0;
}

GameObject* toObject(const Value& v) {
  if (auto* o = std::get_if<Ref<GameObject>>(&v)) return o->get();
  // The reference may be empty, so it is tested before the component is asked for its object.
  if (auto* c = std::get_if<Ref<Component>>(&v)) return c->get() != nullptr ? &c->get()->gameObject() : nullptr;
  return nullptr;
}

namespace {
std::string pathOf(GameObject* o) {
  std::string path;
  // Walks up to the root and prepends each name: Foot below Leg gives "/Leg/Foot".
  for (GameObject* p = o; p != nullptr; p = p->parent()) path = "/" + p->name() + path;
  return path;
}
}  // namespace

std::string describe(const Value& v) {
  // Large enough for the longest case: four %g numbers of at most 13 characters plus brackets and
  // separators make 60.
  char buf[96];
  return std::visit(
      [&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "none";
        } else if constexpr (std::is_same_v<T, bool>) {
          return x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return std::to_string(x);
        } else if constexpr (std::is_same_v<T, double>) {
          std::snprintf(buf, sizeof buf, "%g", x);
          return buf;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return "\"" + x + "\"";
        } else if constexpr (std::is_same_v<T, Vec3>) {
          std::snprintf(buf, sizeof buf, "(%g, %g, %g)", x.x, x.y, x.z);
          return buf;
        } else if constexpr (std::is_same_v<T, Color>) {
          std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", x.r, x.g, x.b, x.a);
          return buf;
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
          return x ? pathOf(x.get()) : "none";
        } else if constexpr (std::is_same_v<T, Ref<Object>>) {
          return x ? std::string("object") : "none";
        } else if constexpr (std::is_same_v<T, Callback>) {
          return x.call ? "a callback" : "none";
        } else if constexpr (std::is_same_v<T, Handle>) {
          return x.set ? "some" : "none";
        } else {
          // Only Ref<Component> is left here. A new alternative in Value needs its own branch
          // above, or it lands in this one.
          if (!x) return "none";
          return pathOf(&x.get()->gameObject()) + "|" + std::string(x.get()->className());
        }
      },
      v);
}

}  // namespace fw
