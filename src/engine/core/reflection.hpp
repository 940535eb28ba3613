#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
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
  // A list takes that many entries (new ones as the type makes them); false
  // when it cannot (a fixed-size array of another size).
  std::function<bool(std::size_t)> resize;
  std::function<Field(std::size_t)> element;
  std::function<void(Reflection&)> reflect;
};

// What an operation takes, one entry a parameter.
enum class ParameterKind { Boolean, Integer, Number, Text, Vector, Callback };
// "true or false", "a whole number", "a number", "a text", "a vector", "a callback".
std::string_view describeKind(ParameterKind kind);

// A script's public operation, bound to its instance: called by the
// scenario runner with its arguments, and by on-screen controls and
// configured event lists with none or one.
class Operation {
 public:
  // Runs the operation with one value a parameter, each of its parameter's
  // kind; false with the reason when one does not fit (out of range).
  using Invoke = std::function<bool(std::span<const Value>, std::string*)>;

  Operation(std::vector<ParameterKind> parameters, Invoke invoke)
      : parameters_(std::move(parameters)), invoke_(std::move(invoke)) {}

  const std::vector<ParameterKind>& parameters() const { return parameters_; }
  // With one value a parameter, each of its kind: a bool, an integer, a
  // double (an integer is taken too), a string, a vector or a Callback.
  bool call(std::span<const Value> arguments, std::string* error) const;
  // As a control calls it: with no argument, or one that controlArgument
  // reads as the parameter's kind. An argument for an operation that takes
  // none is left unused.
  bool operator()(const Value* argument, std::string* error) const;

 private:
  std::vector<ParameterKind> parameters_;
  Invoke invoke_;
};

// A control's argument (the string or number of its binding) as a value of
// that kind. Text is read as the rest of the game reads numbers, with
// std::from_chars: the whole text, no spaces, no "+", hex, "inf" or "nan";
// nullopt with the reason when it does not fit.
std::optional<Value> controlArgument(ParameterKind kind, const Value& given, std::string* error);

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

  // A field that holds a flag, or a list of them, in a type that is not
  // bool (a byte, a vector of bytes): it reads and writes as true and false.
  template <class T>
  void flags(std::string_view name, T& ref) {
    fields_.push_back({std::string(name), makeFlagField(ref)});
  }

  // Overloads are declared under one name; they are told apart by the
  // number of arguments.
  template <class C, class R, class... A>
  void operation(std::string_view name, R (C::*method)(A...)) {
    C* target = dynamic_cast<C*>(self_);
    if (target == nullptr) return;
    operations_.push_back({std::string(name), bind(target, method)});
  }

  const Field* findField(std::string_view name) const;
  // The first operation of that name; the one that takes that many arguments.
  const Operation* findOperation(std::string_view name) const;
  const Operation* findOperation(std::string_view name, std::size_t arity) const;
  // The numbers of arguments the operations of that name take.
  std::vector<std::size_t> aritiesOf(std::string_view name) const;
  std::vector<std::string> fieldNames() const;

  template <class T>
  static Field makeField(T& ref);
  template <class T>
  static Field makeFlagField(T& ref);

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
struct IsOwner : std::false_type {};
template <class T, class D>
struct IsOwner<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsOwner<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsTimePoint : std::false_type {};
template <class C, class D>
struct IsTimePoint<std::chrono::time_point<C, D>> : std::true_type {};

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
  } else if constexpr (IsOwner<T>::value) {
    return Handle{v != nullptr};
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      return v;
    } else if constexpr (std::is_base_of_v<Component, Target>) {
      return Ref<Component>(v.get());
    } else {
      return Ref<Object>(static_cast<Object*>(v.get()));
    }
  } else if constexpr (IsTimePoint<T>::value) {
    // A date and time reads as seconds since the start of 1970.
    return std::chrono::duration<double>(v.time_since_epoch()).count();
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
  } else if constexpr (IsOwner<T>::value) {
    return false;  // what it owns is the package's to make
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
  } else if constexpr (IsTimePoint<T>::value) {
    if (!isNumber(v)) return false;
    out = T(std::chrono::duration_cast<typename T::duration>(std::chrono::duration<double>(toNumber(v))));
  }
  return true;
}

// How an operation's parameter of type T is passed: its kind, and the
// value of that kind as a T (nullopt with the reason when out of range).
template <class T>
struct Parameter {
  static_assert(!sizeof(T*), "an operation cannot take a parameter of this type");
};
template <>
struct Parameter<bool> {
  static constexpr ParameterKind kind = ParameterKind::Boolean;
  static std::optional<bool> from(const Value& v, std::string*) { return std::get<bool>(v); }
};
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> struct Parameter<T> {
  static constexpr ParameterKind kind = ParameterKind::Integer;
  static std::optional<T> from(const Value& v, std::string* error) {
    using Number =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    using Limits = std::numeric_limits<Number>;
    const std::int64_t n = std::get<std::int64_t>(v);
    if (std::cmp_less(n, Limits::min()) || std::cmp_greater(n, Limits::max())) {
      if (error != nullptr) *error = std::to_string(n) + " is out of range";
      return std::nullopt;
    }
    return static_cast<T>(n);
  }
};
template <class T>
requires std::is_floating_point_v<T>
struct Parameter<T> {
  static constexpr ParameterKind kind = ParameterKind::Number;
  static std::optional<T> from(const Value& v, std::string*) { return static_cast<T>(toNumber(v)); }
};
template <>
struct Parameter<std::string> {
  static constexpr ParameterKind kind = ParameterKind::Text;
  static std::optional<std::string> from(const Value& v, std::string*) { return std::get<std::string>(v); }
};
template <>
struct Parameter<std::string_view> {
  static constexpr ParameterKind kind = ParameterKind::Text;
  // The view is into the argument, which outlives the call.
  static std::optional<std::string_view> from(const Value& v, std::string*) {
    return std::get<std::string>(v);
  }
};
template <>
struct Parameter<Vec3> {
  static constexpr ParameterKind kind = ParameterKind::Vector;
  static std::optional<Vec3> from(const Value& v, std::string*) { return std::get<Vec3>(v); }
};
template <>
struct Parameter<std::function<void()>> {
  static constexpr ParameterKind kind = ParameterKind::Callback;
  static std::optional<std::function<void()>> from(const Value& v, std::string*) {
    return std::get<Callback>(v).call;
  }
};

// Reads every argument as its parameter's type, then calls fn with them all.
template <class... A, std::size_t... I, class Fn>
bool callWith([[maybe_unused]] std::span<const Value> args, [[maybe_unused]] std::string* error,
              std::index_sequence<I...>, Fn&& fn) {
  std::tuple<std::optional<std::decay_t<A>>...> read;
  std::size_t failed = 0;
  const bool ok =
      (... && ((std::get<I>(read) = Parameter<std::decay_t<A>>::from(args[I], error)).has_value() ||
               (failed = I, false)));
  if (!ok) {
    if (error != nullptr) *error = "argument " + std::to_string(failed + 1) + ": " + *error;
    return false;
  }
  fn(std::move(*std::get<I>(read))...);
  return true;
}

}  // namespace reflection_detail

template <class T>
Field Reflection::makeField(T& ref) {
  using namespace reflection_detail;
  Field f;
  if constexpr (IsVector<T>::value || IsArray<T>::value) {
    f.kind = Field::Kind::Array;
    f.size = [&ref] { return ref.size(); };
    f.resize = [&ref](std::size_t n) {
      if constexpr (IsVector<T>::value && std::is_default_constructible_v<typename T::value_type>) {
        ref.resize(n);
        return true;
      } else {
        return n == ref.size();
      }
    };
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

template <class T>
Field Reflection::makeFlagField(T& ref) {
  Field f;
  if constexpr (reflection_detail::IsVector<T>::value || reflection_detail::IsArray<T>::value) {
    f.kind = Field::Kind::Array;
    f.size = [&ref] { return ref.size(); };
    f.resize = [&ref](std::size_t n) {
      if constexpr (reflection_detail::IsVector<T>::value) {
        ref.resize(n);
        return true;
      } else {
        return n == ref.size();
      }
    };
    f.element = [&ref](std::size_t i) { return makeFlagField(ref[i]); };
    f.get = [] { return Value{}; };
    f.set = [](const Value&) { return false; };
  } else {
    f.get = [&ref] { return Value(ref != T{}); };
    f.set = [&ref](const Value& v) {
      if (!isNumber(v)) return false;
      ref = static_cast<T>(toNumber(v) != 0.0);
      return true;
    };
  }
  return f;
}

template <class C, class R, class... A>
Operation Reflection::bind(C* target, R (C::*method)(A...)) {
  Ref<Component> weak(static_cast<Component*>(target));
  Operation::Invoke invoke = [weak, target, method](std::span<const Value> args, std::string* error) -> bool {
    if (!weak) {
      if (error != nullptr) *error = "the object was destroyed";
      return false;
    }
    std::string reason;
    const bool ok = reflection_detail::callWith<A...>(
        args, &reason, std::index_sequence_for<A...>{}, [&](auto&&... converted) {
          if constexpr (std::is_same_v<R, Sequence>) {
            target->StartSequence((target->*method)(std::forward<decltype(converted)>(converted)...));
          } else {
            (target->*method)(std::forward<decltype(converted)>(converted)...);
          }
        });
    if (!ok && error != nullptr) *error = reason;
    return ok;
  };
  return Operation({reflection_detail::Parameter<std::decay_t<A>>::kind...}, std::move(invoke));
}

}  // namespace fw
