#pragma once

#include <string>

namespace fw {
class Reflection;
}

namespace fareway {

// The unit ids of one ad placement on the two mobile platforms. The game runs
// on Android: ANDROID is read (trimmed) when test mode is off; IOS is kept
// with the configuration but never read.
struct AdUnitIds {
  std::string ANDROID;
  std::string IOS;

  void reflect(fw::Reflection& r);
};

// One configured unit of each full-screen kind and of the app-open placement.
struct _InterstitialAd : AdUnitIds {};
struct _RewardedAd : AdUnitIds {};
struct _RewardedInterstitalAd : AdUnitIds {};
struct _appOpen : AdUnitIds {};

}  // namespace fareway
