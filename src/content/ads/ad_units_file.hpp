#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ad_unit_ids.hpp"
#include "game/ads/banner_ad.hpp"

namespace fareway {

// The ad configuration of the product (data/ads.json): the unit ids per
// slot and kind, the test-mode flag, the low-memory gate and the length of
// the start-up window for the app-open ad.
struct AdUnitsConfig {
  bool testMode = true;
  bool stopShowingAdsOnLowEndDevices = false;
  int minRamSizeGB = 1;           // gigabytes
  int appOpenStartupSeconds = 3;  // seconds of game time
  std::vector<_bannerAd> banners;
  std::vector<_InterstitialAd> interstitials;
  std::vector<_RewardedAd> rewarded;
  std::vector<_RewardedInterstitalAd> rewardedInterstitials;
  _appOpen appOpen;
};

// A configuration that cannot be used; the message names the file, the place
// (line and column) and what is wrong.
class AdUnitsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON object; every member is optional and unknown ones are errors:
//   "testMode": true | false,
//   "stopShowingAdsOnLowEndDevices": true | false,
//   "minRamSizeGB": whole number 0 to 2097151,
//   "appOpenStartupSeconds": whole number 0 to 86400,
//   "banners": [{"android": "...", "ios": "...", "position": "Top", "size": "adaptiveSize"}, ...],
//   "interstitials", "rewarded", "rewardedInterstitials": [{"android": "...", "ios": "..."}, ...],
//   "appOpen": {"android": "...", "ios": "..."}.
// "android" must name a unit; "ios" may be left out. Positions are Top,
// Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center; sizes Banner,
// MediumRectangle, IABBanner, Leaderboard, adaptiveSize. Ids are kept as
// written (the ad manager trims them). Throws AdUnitsFileError.
AdUnitsConfig loadAdUnits(const std::filesystem::path& file);
// The same for text already read; fileName is used in the messages.
AdUnitsConfig parseAdUnits(std::string_view text, const std::string& fileName);

}  // namespace fareway
