/*
 * Looks up an event's parameters and writes the event as one line of JSON. Names and text go
 * through appendJsonString, which escapes line breaks, so an event cannot spread over two lines.
 */
#include "sdk/analytics/event.hpp"

#include "sdk/common/json.hpp"

namespace fw::analytics {

std::string parameterValueText(const ParameterValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  std::string out;
  std::visit(
      [&](const auto& v) {
        // std::visit compiles this lambda for the string alternative too, and appendJsonNumber has
        // no overload for it, so that branch must be discarded at compile time.
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::string>) sdk::appendJsonNumber(out, v);
      },
      value);
  return out;
}

const ParameterValue* Event::find(std::string_view parameterName) const {
  for (const Parameter& p : parameters) {
    // When two parameters share a name, the first one given is found.
    if (p.name == parameterName) return &p.value;
  }
  return nullptr;
}

std::string Event::toJsonLine() const {
  std::string line = "{\"time\":";
  sdk::appendJsonString(line, sdk::isoUtc(time));
  line += ",\"session\":" + std::to_string(session) + ",\"name\":";
  sdk::appendJsonString(line, name);
  line += ",\"params\":{";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) line += ',';
    sdk::appendJsonString(line, parameters[i].name);
    line += ':';
    // Text is quoted and numbers stand bare: "won" is written with its quotes, 3 as 3, and a NaN
    // as null.
    if (std::holds_alternative<std::string>(parameters[i].value)) {
      sdk::appendJsonString(line, std::get<std::string>(parameters[i].value));
    } else {
      line += parameterValueText(parameters[i].value);
    }
  }
  line += "},\"user\":{";
  for (std::size_t i = 0; i < userProperties.size(); ++i) {
    if (i > 0) line += ',';
    sdk::appendJsonString(line, userProperties[i].name);
    line += ':';
    sdk::appendJsonString(line, userProperties[i].value);
  }
  line += "}}";
  return line;
}

}  // namespace fw::analytics
