/*
 * Maps ad formats to their names and back, and sorts them into full-screen and rewarded kinds.
 */
#include "sdk/ads/ad_format.hpp"

namespace fw::ads {

std::string_view adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded-interstitial";
    case AdFormat::AppOpen:
      return "app-open";
  }
  // Reached only by a value outside the enumerators.
  return "banner";
}

std::optional<AdFormat> adFormatFromName(std::string_view name) {
  for (AdFormat f : kAdFormats) {
    // Searches through adFormatName(), so both directions share one table; the match is exact,
    // including case.
    if (adFormatName(f) == name) return f;
  }
  return std::nullopt;
}

bool isFullScreen(AdFormat format) { return format != AdFormat::Banner; }

bool isRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace fw::ads
