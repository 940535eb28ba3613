/*
 * Turns dependency statuses into text and back through one table that both functions scan from the
 * top.
 */
#include "sdk/analytics/dependency_status.hpp"

#include <array>

namespace fw::analytics {

namespace {
struct Names {
  DependencyStatus status;
  std::string_view name;
  std::string_view shortName;
};
// A status needs a row here to work in either direction: without one it is written as
// "UnavailableOther" and cannot be read back.
constexpr std::array<Names, 8> kNames{{
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled", "disabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid", "invalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing", "missing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission", "permission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired", "update-required"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating", "updating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther", "other"},
}};
}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
  for (const auto& n : kNames) {
    if (n.status == status) return n.name;
  }
  return "UnavailableOther";
}

std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
  for (const auto& n : kNames) {
    // The match is exact, case included: "disabled" and "UnavailableDisabled" both give
    // UnavailableDisabled, while "Disabled" matches no row and gives nullopt.
    if (n.name == name || n.shortName == name) return n.status;
  }
  return std::nullopt;
}

}  // namespace fw::analytics
