#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/common/wall_clock.hpp"

namespace fw::analytics {

using ParameterValue = std::variant<std::string, std::int64_t, double>;

// A parameter's value as text: strings as they are, numbers as JSON writes them.
std::string parameterValueText(const ParameterValue& value);

// One named value of an event: text, a whole number or a real number.
struct Parameter {
  Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  Parameter(std::string name, std::string_view value) : name(std::move(name)), value(std::string(value)) {}
  Parameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  template <std::integral Integer>
  Parameter(std::string name, Integer value)
      : name(std::move(name)), value(static_cast<std::int64_t>(value)) {}
  Parameter(std::string name, double value) : name(std::move(name)), value(value) {}

  std::string name;
  ParameterValue value;

  bool operator==(const Parameter&) const = default;
};

struct UserProperty {
  std::string name;
  std::string value;
  bool operator==(const UserProperty&) const = default;
};

// An event as the service recorded it.
struct Event {
  std::string name;
  std::vector<Parameter> parameters;
  int session = 1;  // the period of use it belongs to, counted from 1
  sdk::WallTime time;
  std::vector<UserProperty> userProperties;  // as they were when it was logged

  // The parameter of that name, or null.
  const ParameterValue* find(std::string_view parameterName) const;
  // One line of events.jsonl, without the line break:
  // {"time":"...","session":1,"name":"...","params":{...},"user":{...}}
  std::string toJsonLine() const;
};

}  // namespace fw::analytics
