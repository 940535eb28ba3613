#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw::ads {

// What the network tells about the response behind a loaded ad or a failed load.
struct ResponseInfo {
  std::string responseId;
  std::string adapterName;
  int latencyMillis = 0;  // how long the network took to answer

  // {"responseId":"...","adapter":"...","latencyMillis":300}
  std::string toString() const;
};

enum class AdErrorCode {
  InternalError = 0,
  InvalidRequest = 1,
  NetworkError = 2,
  NoFill = 3,
  AdReused = 4,          // shown once already
  AdExpired = 5,         // held past its lifetime
  AnotherAdShowing = 6,  // another full-screen ad is on screen
  ShowFailed = 7,        // the network could not present it
};

inline constexpr std::string_view kAdErrorDomain = "fareway.ads";

// A failed load (with the response info, when the network answered) or a
// full-screen ad that could not be shown.
struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  std::string domain{kAdErrorDomain};
  std::optional<ResponseInfo> responseInfo;

  int codeNumber() const { return static_cast<int>(code); }
  // The full text: "Code: 3, Message: No fill., Domain: fareway.ads, Response info: {...}".
  std::string toString() const;
};

}  // namespace fw::ads
