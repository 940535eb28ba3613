#pragma once

#include <array>
#include <optional>
#include <tuple>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/value.hpp"

namespace fw {

class Reflection;

// A type-erased reference to one declared field: a scalar, an array of
// fields, or a record with fields of its own.
struct Field {
  enum class Kind { Scalar, Array, Record };
  Kind kind = Kind::Scalar;
  std::function<Value()> get;
  // False when the value cannot be converted to the field's type.
  std::function<bool(const Value&)> set;
  std::function<std::size_t()> size;
  std::function<Field(std::size_t)> element;
  std::function<void(Reflection&)> reflect;
};

// An operation as an on-screen control calls it: no argument, or one string
// or number. Returns false with a reason when the argument does not fit.
using Operation = std::function<bool(const Value* argument, std::string* error)>;

template <class T>
concept Reflectable = requires(T& t, Reflection& r) { t.reflect(r); };

// Collects the fields and operations a class declares by name. Built on
// demand for one instance (or for none, to reach static fields).
class Reflection {
 public:
  explicit Reflection(Component* self = nullptr) : self_(self) {}

  template <class T>
  void field(std::string_view name, T& ref) {
    fields_.push_back({std::string(name), makeField(ref)});
  }

  template <class C, class R, class... A>
  void operation(std::string_view name, R (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "an on-screen control passes at most one argument");
    C* target = dynamic_cast<C*>(self_);
    if (target == nullptr) return;
    operations_.push_back({std::string(name), bind(target, method)});
  }

  const Field* findField(std::string_view name) const;
  const Operation* findOperation(std::string_view name) const;
  std::vector<std::string> fieldNames() const;

  template <class T>
  static Field makeField(T& ref);

 private:
  template <class C, class R, class... A>
  Operation bind(C* target, R (C::*method)(A...));

  Component* self_;
  std::vector<std::pair<std::string, Field>> fields_;
  std::vector<std::pair<std::string, Operation>> operations_;
};

namespace reflection_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
Value toValue(const T& v) {
  if constexpr (IsOptional<T>::value) {
    // An empty optional reads as no value at all.
    return v ? toValue(*v) : Value{};
  } else if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>) {
    return v;
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      return v;
    } else if constexpr (std::is_base_of_v<Component, Target>) {
      return Ref<Component>(v.get());
    } else {
      return Ref<Object>(static_cast<Object*>(v.get()));
    }
  } else {
    static_assert(!sizeof(T*), "this field type cannot be reflected");
  }
}

template <class T>
bool fromValue(T& out, const Value& v) {
  if constexpr (IsOptional<T>::value) {
    if (std::holds_alternative<std::monostate>(v)) {
      out.reset();
      return true;
    }
    typename T::value_type inner{};
    if (!fromValue(inner, v)) return false;
    out = std::move(inner);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!isNumber(v)) return false;
    out = toNumber(v) != 0.0;
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    if (!isNumber(v)) return false;
    out = static_cast<T>(static_cast<std::int64_t>(toNumber(v)));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!isNumber(v)) return false;
    out = static_cast<T>(toNumber(v));
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>) {
    auto* p = std::get_if<T>(&v);
    if (p == nullptr) return false;
    out = *p;
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if (std::holds_alternative<std::monostate>(v)) {
      out.reset();
      return true;
    }
    if constexpr (std::is_same_v<Target, GameObject>) {
      GameObject* o = toObject(v);
      if (o == nullptr) return false;
      out.reset(o);
    } else if constexpr (!std::is_base_of_v<Component, Target>) {
      auto* o = std::get_if<Ref<Object>>(&v);
      Target* t = o != nullptr ? dynamic_cast<Target*>(o->get()) : nullptr;
      if (t == nullptr) return false;
      out.reset(t);
    } else {
      Target* t = nullptr;
      if (auto* c = std::get_if<Ref<Component>>(&v)) t = dynamic_cast<Target*>(c->get());
      if (t == nullptr) {
        if (GameObject* o = toObject(v)) t = o->getComponent<Target>();
      }
      if (t == nullptr) return false;
      out.reset(t);
    }
  }
  return true;
}

template <class A>
Value argumentAs(const Value& v, bool& ok) {
  using T = std::decay_t<A>;
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (isNumber(v)) {
      // A number typed as a control's text keeps its written form.
      std::string text = describe(v);
      return text;
    }
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (isNumber(v)) return v;
    if (auto* s = std::get_if<std::string>(&v)) {
      try {
        std::size_t used = 0;
        double d = std::stod(*s, &used);
        if (used == s->size()) return d;
      } catch (...) {
      }
    }
  }
  ok = false;
  return {};
}

}  // namespace reflection_detail

template <class T>
Field Reflection::makeField(T& ref) {
  using namespace reflection_detail;
  Field f;
  if constexpr (IsVector<T>::value || IsArray<T>::value) {
    f.kind = Field::Kind::Array;
    f.size = [&ref] { return ref.size(); };
    f.element = [&ref](std::size_t i) { return makeField(ref[i]); };
    f.get = [] { return Value{}; };
    f.set = [](const Value&) { return false; };
  } else if constexpr (Reflectable<T> && !std::is_base_of_v<Component, T>) {
    f.kind = Field::Kind::Record;
    f.reflect = [&ref](Reflection& r) { ref.reflect(r); };
    f.get = [] { return Value{}; };
    f.set = [](const Value&) { return false; };
  } else {
    f.get = [&ref] { return toValue(ref); };
    f.set = [&ref](const Value& v) { return fromValue(ref, v); };
  }
  return f;
}

template <class C, class R, class... A>
Operation Reflection::bind(C* target, R (C::*method)(A...)) {
  Ref<Component> weak(static_cast<Component*>(target));
  return [weak, target, method](const Value* argument, std::string* error) -> bool {
    if (!weak) {
      if (error != nullptr) *error = "the object was destroyed";
      return false;
    }
    auto invoke = [&](auto&&... args) {
      if constexpr (std::is_same_v<R, Sequence>) {
        target->StartSequence((target->*method)(args...));
      } else {
        (target->*method)(args...);
      }
    };
    if constexpr (sizeof...(A) == 0) {
      invoke();
      return true;
    } else {
      using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
      if (argument == nullptr) {
        if (error != nullptr) *error = "this operation takes an argument";
        return false;
      }
      bool ok = true;
      Value converted = reflection_detail::argumentAs<Arg>(*argument, ok);
      if (!ok) {
        if (error != nullptr) *error = "the argument does not fit this operation";
        return false;
      }
      if constexpr (std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>) {
        invoke(std::get<std::string>(converted));
      } else if constexpr (std::is_same_v<Arg, bool>) {
        invoke(toNumber(converted) != 0.0);
      } else {
        invoke(static_cast<Arg>(toNumber(converted)));
      }
      return true;
    }
  };
}

}  // namespace fw
