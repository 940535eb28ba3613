#pragma once

namespace fw {
class Runtime;
}

namespace fareway {

// What the menu asks of the ad facade. The facade (the "AdsController"
// script, which survives scene loads) implements it; the menu finds the live
// facade by that class's static Instance, through the runtime's script
// registry, and skips each request when there is none.
class AdFacadeRequests {
 public:
  static constexpr const char* kFacadeClass = "AdsController";

  virtual ~AdFacadeRequests() = default;
  virtual void ShowBanner_Admob(int index) = 0;
  virtual void ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale) = 0;

  // The live facade of that runtime; null when none exists.
  static AdFacadeRequests* find(fw::Runtime& runtime);
};

}  // namespace fareway
