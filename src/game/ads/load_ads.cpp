#include "game/ads/load_ads.hpp"

#include "engine/core/reflection.hpp"

namespace fareway {

void LoadAds::reflect(fw::Reflection&) {}

fw::Sequence LoadAds::AdsLoading() {
  // Loading is the ad manager's (its unit-loading sequence); nothing to wait for here.
  co_return;
}

}  // namespace fareway
