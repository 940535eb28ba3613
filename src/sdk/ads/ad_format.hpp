#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace fw::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

inline constexpr std::array<AdFormat, 5> kAdFormats{AdFormat::Banner, AdFormat::Interstitial,
                                                    AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                                    AdFormat::AppOpen};

// "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open":
// the words scenarios use.
std::string_view adFormatName(AdFormat format);
std::optional<AdFormat> adFormatFromName(std::string_view name);
// Formats that cover the whole screen until the user closes them.
bool isFullScreen(AdFormat format);
// Formats whose ads grant a reward for watching.
bool isRewarded(AdFormat format);

}  // namespace fw::ads
