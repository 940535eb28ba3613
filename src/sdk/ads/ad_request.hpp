#pragma once

#include <string>
#include <vector>

namespace fw::ads {

// One request for an ad. The game asks without targeting options, so a
// request carries nothing yet; every load takes one so that options can be
// added without changing the callers.
struct AdRequest {};

// Applies to every later request.
struct RequestConfiguration {
  enum class Tag { Unspecified, False, True };

  Tag tagForChildDirectedTreatment = Tag::Unspecified;
  Tag tagForUnderAgeOfConsent = Tag::Unspecified;
  bool sameAppKeyEnabled = false;  // lets the network share a key between requests of this app
  std::vector<std::string> testDeviceIds;
};

}  // namespace fw::ads
