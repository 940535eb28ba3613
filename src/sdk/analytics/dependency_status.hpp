#pragma once

#include <optional>
#include <string_view>

namespace fw::analytics {

// The answer of the dependency check: whether the analytics service can run
// on this device, and if not, why.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,        // switched off on the device
  UnavailableInvalid,         // a component is broken
  UnavailableMissing,         // a component is not installed
  UnavailablePermission,      // the app may not use it
  UnavailableUpdateRequired,  // a component is too old
  UnavailableUpdating,        // a component is being updated
  UnavailableOther,           // any other reason
};

// "Available", "UnavailableMissing", ...
std::string_view dependencyStatusName(DependencyStatus status);
// The name above, or its short form as scenarios write it: "available",
// "disabled", "invalid", "missing", "permission", "update-required",
// "updating", "other".
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);

}  // namespace fw::analytics
