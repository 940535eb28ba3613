#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/ad_position.hpp"
#include "sdk/ads/ad_size.hpp"

namespace fw {
class Reflection;
}
namespace fw::ads {
class MobileAds;
}

namespace fareway {

// The size class a banner slot asks for.
enum class BannerAdSize {
  Banner = 0,           // 320 x 50
  MediumRectangle = 1,  // 300 x 250
  IABBanner = 2,        // full banner, 468 x 60
  Leaderboard = 3,      // 728 x 90
  adaptiveSize = 4,     // anchored adaptive, full screen width, height from the network
};

// "Banner", "MediumRectangle", "IABBanner", "Leaderboard", "adaptiveSize".
std::string_view bannerAdSizeName(BannerAdSize size);
std::optional<BannerAdSize> bannerAdSizeFromName(std::string_view name);

// The configuration of one banner slot: its unit ids, where it is anchored
// and its size class.
struct _bannerAd {
  std::string ANDROID;
  std::string IOS;  // kept with the configuration, never read
  fw::ads::AdPosition _AdPosition = fw::ads::AdPosition::Top;
  BannerAdSize adSize = BannerAdSize::Banner;

  // The network's size for adSize, kept in _adsize. An adaptive size is
  // worked out anew on each call, for the display's orientation now.
  const fw::ads::AdSize& _AdSize(const fw::ads::MobileAds& network);

  void reflect(fw::Reflection& r);

 private:
  fw::ads::AdSize _adsize = fw::ads::AdSize::banner();
};

}  // namespace fareway
