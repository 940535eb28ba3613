/*
 * Checks and converts the values that reach a script's operations, and looks up declared fields
 * and operations by name. A control's call goes through controlArgument, which reads the value as
 * the parameter's kind, and then joins the direct path in Operation::call. That path converts
 * nothing: it checks count and kinds before invoke_ runs. Failures come back as false, nullopt or
 * nullptr, with a reason where the caller gave a place for one.
 */
#include "engine/core/reflection.hpp"

#include <charconv>
#include <cmath>

namespace fw {

namespace {

// A number written as the whole text, as std::from_chars reads it; nothing
// for text around it, a "+", hex, "inf" or "nan".
std::optional<double> numberIn(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" is caught by ptr != end. It
  // does accept "inf" and "nan", which is why the finite check is needed.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Three numbers separated by spaces.
std::optional<Vec3> vectorIn(std::string_view text) {
  float xyz[3] = {};
  for (float& v : xyz) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Without a further space find gives npos, and min turns that into the rest of the text. For
    // "1 2" the third piece is empty, which numberIn refuses.
    const std::size_t cut = std::min(text.find(' '), text.size());
    const auto n = numberIn(text.substr(0, cut));
    if (!n) return std::nullopt;
    v = static_cast<float>(*n);
    text.remove_prefix(cut);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty()) return std::nullopt;
  return Vec3(xyz[0], xyz[1], xyz[2]);
}

// Invoke reads most arguments with std::get, which throws on another alternative, so this check
// must come first. An integer passes as a Number because that kind is read through toNumber.
bool holdsKind(const Value& v, ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Boolean:
      return std::holds_alternative<bool>(v);
    case ParameterKind::Integer:
      return std::holds_alternative<std::int64_t>(v);
    case ParameterKind::Number:
      return std::holds_alternative<double>(v) || std::holds_alternative<std::int64_t>(v);
    case ParameterKind::Text:
      return std::holds_alternative<std::string>(v);
    case ParameterKind::Vector:
      return std::holds_alternative<Vec3>(v);
    case ParameterKind::Callback:
      return std::holds_alternative<Callback>(v);
  }
  return false;
}

}  // namespace

std::string_view describeKind(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Boolean:
      return "true or false";
    case ParameterKind::Integer:
      return "a whole number";
    case ParameterKind::Number:
      return "a number";
    case ParameterKind::Text:
      return "a text";
    case ParameterKind::Vector:
      return "a vector";
    case ParameterKind::Callback:
      return "a callback";
  }
  return "a value";
}

std::optional<Value> controlArgument(ParameterKind kind, const Value& given, std::string* error) {
  const auto* text = std::get_if<std::string>(&given);
  std::optional<Value> read;
  switch (kind) {
    case ParameterKind::Text:
      // A number typed as a control's text keeps its written form.
      if (text != nullptr) return given;
      if (isNumber(given)) return describe(given);
      break;
    case ParameterKind::Number:
      if (isNumber(given)) return toNumber(given);
      if (text != nullptr) {
        if (const auto n = numberIn(*text)) return *n;
      }
      break;
    case ParameterKind::Integer: {
      std::optional<double> n;
      if (isNumber(given)) n = toNumber(given);
      if (text != nullptr) n = numberIn(*text);
      // "2.0" gives 2 and "2.5" is refused. The bound lies just under the largest 64-bit integer,
      // about 9.22e18, since casting a double beyond that range is undefined.
      if (n && std::isfinite(*n) && *n == std::trunc(*n) && std::fabs(*n) < 9.2e18) {
        return static_cast<std::int64_t>(*n);
      }
      break;
    }
    case ParameterKind::Boolean:
      if (isNumber(given)) return toNumber(given) != 0.0;
      // Only these two words count as text: "1" is refused, though the number 1 reads as true.
      if (text != nullptr && (*text == "true" || *text == "false")) return *text == "true";
      break;
    case ParameterKind::Vector:
      if (std::holds_alternative<Vec3>(given)) return given;
      if (text != nullptr) {
        if (const auto v = vectorIn(*text)) return *v;
      }
      break;
    case ParameterKind::Callback:
      if (std::holds_alternative<Callback>(given)) return given;
      break;
  }
  // Reached by every break above, so each kind that finds no fit shares this one message.
  if (error != nullptr)
    *error = "the argument " + describe(given) + " is not " + std::string(describeKind(kind));
  return std::nullopt;
}

bool Operation::call(std::span<const Value> arguments, std::string* error) const {
  // Must come before the loop, which indexes parameters_ by argument position.
  if (arguments.size() != parameters_.size()) {
    if (error != nullptr) {
      *error = "it takes " + std::to_string(parameters_.size()) + " argument" +
               (parameters_.size() == 1 ? "" : "s") + ", not " + std::to_string(arguments.size());
    }
    return false;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!holdsKind(arguments[i], parameters_[i])) {
      if (error != nullptr) {
        *error = "argument " + std::to_string(i + 1) + ": " + describe(arguments[i]) + " is not " +
                 std::string(describeKind(parameters_[i]));
      }
      return false;
    }
  }
  // Can still fail after these checks, for instance when an integer is too large for the
  // parameter's type or the object was destroyed.
  return invoke_(arguments, error);
}

bool Operation::operator()(const Value* argument, std::string* error) const {
  if (parameters_.empty()) return call({}, error);
  if (parameters_.size() > 1) {
    if (error != nullptr) {
      *error =
          "this operation takes " + std::to_string(parameters_.size()) + " arguments; a control passes one";
    }
    return false;
  }
  if (argument == nullptr) {
    if (error != nullptr) *error = "this operation takes an argument";
    return false;
  }
  // The converted value stays in this local until call returns, because a string_view parameter
  // points into it.
  const std::optional<Value> read = controlArgument(parameters_.front(), *argument, error);
  if (!read) return false;
  return call(std::span<const Value>(&*read, 1), error);
}

// The pointer leads into fields_, so it holds only until another field is declared or the
// Reflection goes. The operation lookups have the same limit.
const Field* Reflection::findField(std::string_view name) const {
  for (const auto& [n, f] : fields_) {
    if (n == name) return &f;
  }
  return nullptr;
}

const Operation* Reflection::findOperation(std::string_view name) const {
  for (const auto& [n, op] : operations_) {
    if (n == name) return &op;
  }
  return nullptr;
}

// Of two overloads with the same number of parameters, the one declared first is found, whatever
// their kinds.
const Operation* Reflection::findOperation(std::string_view name, std::size_t arity) const {
  for (const auto& [n, op] : operations_) {
    if (n == name && op.parameters().size() == arity) return &op;
  }
  return nullptr;
}

// In order of declaration, with repeats kept; empty when no operation has that name.
std::vector<std::size_t> Reflection::aritiesOf(std::string_view name) const {
  std::vector<std::size_t> out;
  for (const auto& [n, op] : operations_) {
    if (n == name) out.push_back(op.parameters().size());
  }
  return out;
}

std::vector<std::string> Reflection::fieldNames() const {
  std::vector<std::string> names;
  for (const auto& [n, f] : fields_) names.push_back(n);
  return names;
}

}  // namespace fw
