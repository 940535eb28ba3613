/*
 * Builds the readable text of ad responses and errors; an error with a response ends in that
 * response's JSON.
 */
#include "sdk/ads/ad_error.hpp"

#include "sdk/common/json.hpp"

namespace fw::ads {

std::string ResponseInfo::toString() const {
  std::string out = "{\"responseId\":";
  sdk::appendJsonString(out, responseId);
  out += ",\"adapter\":";
  sdk::appendJsonString(out, adapterName);
  // The latency is a JSON number, so unlike the two strings it needs no quoting or escaping.
  out += ",\"latencyMillis\":" + std::to_string(latencyMillis) + "}";
  return out;
}

std::string AdError::toString() const {
  std::string out = "Code: " + std::to_string(codeNumber()) + ", Message: " + message + ", Domain: " + domain;
  if (responseInfo) out += ", Response info: " + responseInfo->toString();
  return out;
}

}  // namespace fw::ads
