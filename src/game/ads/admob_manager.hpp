#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"
#include "game/ads/ad_unit_ids.hpp"
#include "game/ads/banner_ad.hpp"
#include "sdk/ads/app_state.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw::ads {
class AppOpenAd;
class BannerView;
class ConsentInformation;
class InterstitialAd;
class MobileAds;
class RewardedAd;
class RewardedInterstitialAd;
struct AdValue;
}  // namespace fw::ads

namespace fareway {

// Drives the mobile ad network for the whole run: gathers consent, applies
// the low-memory gate, initialises the network once, keeps one ad loaded per
// full-screen slot and an app-open ad, and shows, hides and destroys banners
// per slot. Every message goes to the log as an ad log line (PrintStatus).
// It sits beside the ad facade, on an object kept across scene loads.
//
// The work is split by kind: admob_manager.cpp (start-up, consent,
// initialisation, unit loading, log lines), admob_manager_banners.cpp,
// admob_manager_interstitial.cpp, admob_manager_rewarded.cpp (rewarded and
// rewarded interstitial) and admob_manager_app_open.cpp.
class AdmobManager : public fw::Behaviour {
  FW_COMPONENT(AdmobManager)
 public:
  using Callback = std::function<void()>;
  // Per-slot flags, one byte each so that every entry can be reflected.
  using SlotFlags = std::vector<std::uint8_t>;

  // The ad network's published test units, used for every slot of a kind in test mode.
  static constexpr std::string_view kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr std::string_view kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr std::string_view kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
  static constexpr std::string_view kTestRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
  static constexpr std::string_view kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
  // Seconds between two full-screen loads of the unit-loading sequence, and between kinds.
  static constexpr double kUnitLoadSpacing = 2.0;

  bool _TestMode = true;  // set from the facade's TestMode when the facade is created
  bool StopShowingAdsOnLowEndDevices = false;
  int minRamSize_GB = 1;  // gigabytes as configured; megabytes once started
  float deviceRam = 0.0f;  // megabytes, read at start
  bool lowRam = false;     // the low-memory gate closed: no ad operation reaches the network
  // Absent: not started or failed; false: under way; true: done. Shared by all managers.
  static inline std::optional<bool> _isInitialized;
  fw::ads::ConsentInformation* _consentController = nullptr;  // the network's consent component

  std::vector<std::unique_ptr<fw::ads::BannerView>> _bannerViews;
  SlotFlags _bannerLoaded;
  SlotFlags _bannerShowing;             // the game wants the slot's banner on screen
  SlotFlags _bannerShowingForAppOpen;   // hidden only to make room for an app-open ad
  std::vector<std::string> _BannerAdId;
  std::vector<_bannerAd> _BannerAdUnit;

  std::vector<std::unique_ptr<fw::ads::InterstitialAd>> _interstitialAd;
  std::vector<std::string> InterstitialAdId;
  std::vector<_InterstitialAd> _InterstitialAdUnit;

  std::vector<std::unique_ptr<fw::ads::RewardedAd>> _rewardedAd;
  std::vector<std::string> RewardedAdId;
  std::vector<_RewardedAd> _RewardedAdUnit;

  std::vector<std::unique_ptr<fw::ads::RewardedInterstitialAd>> _rewardedIntertitialAd;
  std::vector<std::string> RewardedInterstitialAdId;
  std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;

  static constexpr std::chrono::hours TIMEOUT{4};  // lifetime of a loaded app-open ad
  fw::sdk::WallTime _expireTime{};                 // device date and time the loaded app-open ad expires
  std::unique_ptr<fw::ads::AppOpenAd> _appOpenAd;
  bool canShowAppOpen = true;  // false: the next return to the foreground shows nothing
  bool showFirstOpen = false;  // the start-up app-open showing has been handled
  std::string _AppOpenAdId;
  int SecondslimitToShowAppOpen = 3;  // seconds of game time the start-up window stays open
  bool CanShowAppopenAtStartup = true;
  _appOpen _AppOpenAdUnit;

  AdmobManager();
  ~AdmobManager() override;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void Start() override;
  void OnDestroy() override;

  // --- Start-up, consent and initialisation (admob_manager.cpp)
  void Start_Banner();
  void Start_Interstitial();
  void Start_Rewarded();
  void Start_RewardedInterstitial();
  void Start_AppOpen();
  void Start_UserConsent();
  void InitializeGoogleMobileAdsConsent();
  void InitializeGoogleMobileAds();
  void PrintStatus(const std::string& _string, bool errorLog);

  // --- Banners (admob_manager_banners.cpp)
  void LoadAndShow_BannerAd(int index);
  void Show_BannerAd(int index);
  void Hide_BannerAd(int index);
  void Destroy_BannerAd(int index);
  void HideBannersForOpenApp();
  void ShowBannersForOpenApp();

  // --- Interstitial (admob_manager_interstitial.cpp)
  void RequestAndLoadInterstitialAd(int index);
  void ShowInterstitialAd(int index);
  void DestroyInterstitialAd(int index);

  // --- Rewarded and rewarded interstitial (admob_manager_rewarded.cpp)
  void RequestAndLoadRewardedAd(int index);
  void ShowRewardedAd(int index, Callback _reward, Callback _failed);
  void DestroyRewardedlAd(int index);
  void RequestAndLoadRewarded_InterstitalAd(int index);
  void ShowRewarded_InterstitalAd(int index, Callback _reward);
  void ShowRewarded_InterstitalAd(int index, Callback _reward, Callback _failed);
  void DestroyRewarded_InterstitalAd(int index);

  // --- App-open (admob_manager_app_open.cpp)
  void LoadAppOpenAd();
  void ShowAdIfAvailable();
  void DestroyAppOpenAd();
  void OnAppStateChanged(fw::ads::AppState state);
  void RegisterEventHandlers(fw::ads::AppOpenAd& ad);

  // The wrapped form of an ad log line.
  static std::string adLogLine(std::string_view message);
  // pattern with {0} replaced by the paid amount (all 64 bits, decimal) and {1} by the currency.
  static std::string paidText(std::string_view pattern, const fw::ads::AdValue& value);

 private:
  fw::Sequence StartSecond();
  fw::Sequence InitiliazeAdUnits();
  void initializationDone(bool succeeded);

  // Logs "LowRAM" and returns true behind the low-memory gate; also true,
  // silently, in a run without the ad network.
  bool gated();
  void adLog(const std::string& message) { PrintStatus(message, true); }
  // The common checks of Show_BannerAd, Hide_BannerAd and Destroy_BannerAd.
  bool bannerChecksFail(int index);
  void subscribeBanner(fw::ads::BannerView& view, int index);
  void subscribeRewarded(fw::ads::RewardedAd& ad, int index);
  void subscribeRewardedInterstitial(fw::ads::RewardedInterstitialAd& ad, int index);
  void showRewardedInterstitial(int index, Callback _reward, bool logReward);

  fw::ads::MobileAds* network_ = nullptr;  // null in a run without the ad network
  std::uint64_t appStateSubscription_ = 0;
  bool appStateSubscribed_ = false;
};

}  // namespace fareway
