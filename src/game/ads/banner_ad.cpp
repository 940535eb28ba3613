/*
 * Translates a banner slot's size class into the network's ad size, and into a name and back. Both
 * name lookups walk the same table, so one row serves both directions. _AdSize stores its result
 * in the slot and returns a reference to it, so a later call on the same slot changes what an
 * earlier caller still refers to.
 */
#include "game/ads/banner_ad.hpp"

#include <array>

#include "engine/core/reflection.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {

struct SizeName {
  BannerAdSize size;
  std::string_view name;
};
constexpr std::array<SizeName, 5> kSizeNames{{{BannerAdSize::Banner, "Banner"},
                                              {BannerAdSize::MediumRectangle, "MediumRectangle"},
                                              {BannerAdSize::IABBanner, "IABBanner"},
                                              {BannerAdSize::Leaderboard, "Leaderboard"},
                                              {BannerAdSize::adaptiveSize, "adaptiveSize"}}};

}  // namespace

std::string_view bannerAdSizeName(BannerAdSize size) {
  for (const auto& s : kSizeNames) {
    if (s.size == size) return s.name;
  }
  // Reached only for a value without a row in the table.
  return "Banner";
}

std::optional<BannerAdSize> bannerAdSizeFromName(std::string_view name) {
  for (const auto& s : kSizeNames) {
    // The match is exact, case included: "banner" finds no row and gives nullopt.
    if (s.name == name) return s.size;
  }
  return std::nullopt;
}

const fw::ads::AdSize& _bannerAd::_AdSize(const fw::ads::MobileAds& network) {
  switch (adSize) {
    case BannerAdSize::Banner:
      _adsize = fw::ads::AdSize::banner();
      break;
    case BannerAdSize::MediumRectangle:
      _adsize = fw::ads::AdSize::mediumRectangle();
      break;
    case BannerAdSize::IABBanner:
      _adsize = fw::ads::AdSize::fullBanner();
      break;
    case BannerAdSize::Leaderboard:
      _adsize = fw::ads::AdSize::leaderboard();
      break;
    case BannerAdSize::adaptiveSize:
      _adsize = network.currentOrientationAnchoredAdaptiveSize();
      break;
  }
  return _adsize;
}

void _bannerAd::reflect(fw::Reflection& r) {
  r.field("ANDROID", ANDROID);
  r.field("IOS", IOS);
  r.field("_AdPosition", _AdPosition);
  r.field("adSize", adSize);
}

}  // namespace fareway
