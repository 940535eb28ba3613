/*
 * Sets up the ad network and the per-slot state that the ad operations share. Start() prepares the
 * ids and empty ad holders of the configured slots, then, unless the memory gate closes, goes
 * through consent to network initialisation. Success there starts the loading: a sequence spaces
 * out the full-screen kinds, while the app-open ad is requested directly. The answers arrive in
 * callbacks that hold a Ref to the manager and check that it still exists. The static
 * _isInitialized keeps a second manager from initialising the network again.
 */
#include "game/ads/admob_manager.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "sdk/ads/app_open_ad.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"

namespace fareway {

namespace {

constexpr std::string_view kLogOpen = "<color=yellow>#ADs# </color> ";
constexpr std::string_view kLogClose = "<color=yellow> #ADs#</color>";
constexpr int kMegabytesPerGigabyte = 1024;

// Cuts white space at both ends and keeps it inside: " ab c\n" has its first kept character at 1
// and its last at 4, so 4 - 1 + 1 = 4 characters remain, "ab c". Text that is empty or all white
// space gives an empty string.
std::string trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The unit id of every slot of a kind: the kind's test unit in test mode,
// else the slot's own Android id without surrounding white space.
template <class Unit>
std::vector<std::string> unitIds(const std::vector<Unit>& units, bool testMode, std::string_view testId) {
  std::vector<std::string> ids;
  ids.reserve(units.size());
  // One id is pushed per unit, even in test mode where all are equal, so an index means the same
  // slot in the configuration and in the result.
  for (const Unit& unit : units) ids.push_back(testMode ? std::string(testId) : trimmed(unit.ANDROID));
  return ids;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the ad
// types, and destroying the unique_ptr members needs the complete types.
AdmobManager::AdmobManager() = default;
AdmobManager::~AdmobManager() = default;

// Static, so the shared initialisation state can be reflected without a manager instance.
void AdmobManager::reflectStatics(fw::Reflection& r) { r.field("_isInitialized", _isInitialized); }

void AdmobManager::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("_TestMode", _TestMode);
  r.field("StopShowingAdsOnLowEndDevices", StopShowingAdsOnLowEndDevices);
  r.field("minRamSize_GB", minRamSize_GB);
  r.field("deviceRam", deviceRam);
  r.field("lowRam", lowRam);
  r.field("_bannerViews", _bannerViews);
  r.flags("_bannerLoaded", _bannerLoaded);
  r.flags("_bannerShowing", _bannerShowing);
  r.flags("_bannerShowingForAppOpen", _bannerShowingForAppOpen);
  r.field("_BannerAdId", _BannerAdId);
  r.field("_BannerAdUnit", _BannerAdUnit);
  r.field("_interstitialAd", _interstitialAd);
  r.field("InterstitialAdId", InterstitialAdId);
  r.field("_InterstitialAdUnit", _InterstitialAdUnit);
  r.field("_rewardedAd", _rewardedAd);
  r.field("RewardedAdId", RewardedAdId);
  r.field("_RewardedAdUnit", _RewardedAdUnit);
  r.field("_rewardedIntertitialAd", _rewardedIntertitialAd);
  r.field("RewardedInterstitialAdId", RewardedInterstitialAdId);
  r.field("_RewardedInterstitalAdUnit", _RewardedInterstitalAdUnit);
  r.field("_appOpenAd", _appOpenAd);
  r.field("canShowAppOpen", canShowAppOpen);
  r.field("showFirstOpen", showFirstOpen);
  r.field("_expireTime", _expireTime);
  r.field("_AppOpenAdId", _AppOpenAdId);
  r.field("SecondslimitToShowAppOpen", SecondslimitToShowAppOpen);
  r.field("CanShowAppopenAtStartup", CanShowAppopenAtStartup);
  r.field("_AppOpenAdUnit", _AppOpenAdUnit);

  r.operation("Start_Banner", &AdmobManager::Start_Banner);
  r.operation("Start_Interstitial", &AdmobManager::Start_Interstitial);
  r.operation("Start_Rewarded", &AdmobManager::Start_Rewarded);
  r.operation("Start_RewardedInterstitial", &AdmobManager::Start_RewardedInterstitial);
  r.operation("Start_AppOpen", &AdmobManager::Start_AppOpen);
  r.operation("Start_UserConsent", &AdmobManager::Start_UserConsent);
  r.operation("PrintStatus", &AdmobManager::PrintStatus);
  r.operation("InitializeGoogleMobileAdsConsent", &AdmobManager::InitializeGoogleMobileAdsConsent);
  r.operation("InitializeGoogleMobileAds", &AdmobManager::InitializeGoogleMobileAds);
  r.operation("LoadAndShow_BannerAd", &AdmobManager::LoadAndShow_BannerAd);
  r.operation("Show_BannerAd", &AdmobManager::Show_BannerAd);
  r.operation("Hide_BannerAd", &AdmobManager::Hide_BannerAd);
  r.operation("Destroy_BannerAd", &AdmobManager::Destroy_BannerAd);
  r.operation("HideBannersForOpenApp", &AdmobManager::HideBannersForOpenApp);
  r.operation("ShowBannersForOpenApp", &AdmobManager::ShowBannersForOpenApp);
  r.operation("RequestAndLoadInterstitialAd", &AdmobManager::RequestAndLoadInterstitialAd);
  r.operation("ShowInterstitialAd", &AdmobManager::ShowInterstitialAd);
  r.operation("DestroyInterstitialAd", &AdmobManager::DestroyInterstitialAd);
  r.operation("RequestAndLoadRewardedAd", &AdmobManager::RequestAndLoadRewardedAd);
  r.operation("ShowRewardedAd", &AdmobManager::ShowRewardedAd);
  r.operation("DestroyRewardedlAd", &AdmobManager::DestroyRewardedlAd);
  r.operation("RequestAndLoadRewarded_InterstitalAd", &AdmobManager::RequestAndLoadRewarded_InterstitalAd);
  // The name is overloaded, so the cast picks which version is registered; both go under the same
  // name with different parameter lists.
  r.operation("ShowRewarded_InterstitalAd",
              static_cast<void (AdmobManager::*)(int, Callback)>(&AdmobManager::ShowRewarded_InterstitalAd));
  r.operation("ShowRewarded_InterstitalAd", static_cast<void (AdmobManager::*)(int, Callback, Callback)>(
                                                &AdmobManager::ShowRewarded_InterstitalAd));
  r.operation("DestroyRewarded_InterstitalAd", &AdmobManager::DestroyRewarded_InterstitalAd);
  r.operation("LoadAppOpenAd", &AdmobManager::LoadAppOpenAd);
  r.operation("ShowAdIfAvailable", &AdmobManager::ShowAdIfAvailable);
  r.operation("DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd);
}

// --- Start-up

void AdmobManager::Start() {
  // The network delivers every completion and event on the main loop between
  // frames, and pausing the game under a full-screen ad is an iOS-only
  // option, so neither needs switching on here.
  network_ = runtime().module<fw::ads::MobileAds>();
  if (network_ != nullptr) {
    _consentController = &network_->consentInformation();
  } else {
    runtime().log().error("The ad network is not installed in this run; no ad is requested");
  }

  // These five only fill in ids and reset slots, without asking the network for anything. They run
  // before consent because the loading that follows initialisation walks the id lists, and they
  // run even when the memory gate closes.
  Start_Banner();
  Start_Interstitial();
  Start_Rewarded();
  Start_RewardedInterstitial();
  Start_AppOpen();
  StartSequence(StartSecond());

  // Converts the configured value in place, so it must happen once per value: 1 becomes 1024, and
  // a second pass would make it 1048576. With the low-end option on, a device with 900 MB is then
  // gated, while one with exactly 1024 MB passes.
  minRamSize_GB = minRamSize_GB * kMegabytesPerGigabyte;
  deviceRam = static_cast<float>(runtime().services().deviceMemoryMB());
  if (!StopShowingAdsOnLowEndDevices || deviceRam >= static_cast<float>(minRamSize_GB)) {
    Start_UserConsent();
  } else {
    // Consent is not requested on this path, so Start() does not lead to initialisation either.
    lowRam = true;
  }
}

void AdmobManager::OnDestroy() {
  if (appStateSubscribed_ && network_ != nullptr) network_->appStateChanged().unsubscribe(appStateSubscription_);
  appStateSubscribed_ = false;
}

fw::Sequence AdmobManager::StartSecond() {
  // The start-up window closes after this wait whether or not an app-open ad was shown; the
  // default is 3 seconds.
  co_await fw::Wait(SecondslimitToShowAppOpen);
  CanShowAppopenAtStartup = false;
}

void AdmobManager::Start_Banner() {
  countCall(__func__);
  _BannerAdId = unitIds(_BannerAdUnit, _TestMode, kTestBannerId);
  const std::size_t slots = _BannerAdUnit.size();
  // Clearing first destroys views left from an earlier call; resize alone would keep them. Each
  // slot then starts as a null pointer with its flags false.
  _bannerViews.clear();
  _bannerViews.resize(slots);
  _bannerLoaded.assign(slots, false);
  _bannerShowing.assign(slots, false);
  _bannerShowingForAppOpen.assign(slots, false);
}

void AdmobManager::Start_Interstitial() {
  countCall(__func__);
  InterstitialAdId = unitIds(_InterstitialAdUnit, _TestMode, kTestInterstitialId);
  _interstitialAd.clear();
  _interstitialAd.resize(InterstitialAdId.size());
}

void AdmobManager::Start_Rewarded() {
  countCall(__func__);
  RewardedAdId = unitIds(_RewardedAdUnit, _TestMode, kTestRewardedId);
  _rewardedAd.clear();
  _rewardedAd.resize(RewardedAdId.size());
}

void AdmobManager::Start_RewardedInterstitial() {
  countCall(__func__);
  RewardedInterstitialAdId = unitIds(_RewardedInterstitalAdUnit, _TestMode, kTestRewardedInterstitialId);
  _rewardedIntertitialAd.clear();
  _rewardedIntertitialAd.resize(RewardedInterstitialAdId.size());
}

void AdmobManager::Start_AppOpen() {
  countCall(__func__);
  _AppOpenAdId = _TestMode ? std::string(kTestAppOpenId) : trimmed(_AppOpenAdUnit.ANDROID);
}

// --- Consent and initialisation

void AdmobManager::Start_UserConsent() {
  countCall(__func__);
  if (network_ == nullptr) return;
  // Consent given in an earlier run: no need to wait for this run's answer.
  if (_consentController->canRequestAds()) InitializeGoogleMobileAds();
  // Runs even when initialisation was just started above. Its completion asks for initialisation
  // again, which returns at once while _isInitialized holds a value.
  InitializeGoogleMobileAdsConsent();
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
  countCall(__func__);
  if (network_ == nullptr) return;
  adLog("Google Mobile Ads gathering consent.");
  // Completions arrive between frames; the manager may be gone by then.
  fw::Ref<AdmobManager> self(this);
  _consentController->gatherConsent({}, [self](std::optional<fw::ads::FormError> error) {
    AdmobManager* manager = self.get();
    if (manager == nullptr) return;
    if (error) {
      manager->adLog("Failed to gather consent with error: " + error->message);
    } else {
      manager->adLog("Google Mobile Ads consent updated.");
    }
    // Reached after an error as well, so a failed consent request does not hold back
    // initialisation.
    manager->InitializeGoogleMobileAds();
  });
}

void AdmobManager::InitializeGoogleMobileAds() {
  countCall(__func__);
  // Tests for presence, not for true: both "under way" (false) and "done" (true) stop a second
  // start, and only an absent value lets one through.
  if (network_ == nullptr || _isInitialized.has_value()) return;
  // Set before the asynchronous call, so a request that comes in while it is pending finds a value
  // and returns.
  _isInitialized = false;
  // In test mode, or while consent does not allow requests, the network's request configuration is
  // left as it is.
  if (!_TestMode && _consentController->canRequestAds()) {
    fw::ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = fw::ads::RequestConfiguration::Tag::False;
    configuration.tagForUnderAgeOfConsent = fw::ads::RequestConfiguration::Tag::False;
    configuration.sameAppKeyEnabled = true;
    network_->setRequestConfiguration(configuration);
  }
  adLog("Google Mobile Ads Initializing.");
  fw::Ref<AdmobManager> self(this);
  network_->initialize([self](std::optional<fw::ads::InitializationStatus> status) {
    if (AdmobManager* manager = self.get()) {
      // A missing status means failure; the contents of a status that is present are not examined.
      manager->initializationDone(status.has_value());
    } else {
      // Nobody is left to use it: a later manager may start again.
      _isInitialized.reset();
    }
  });
}

void AdmobManager::initializationDone(bool succeeded) {
  if (!succeeded) {
    adLog("Google Mobile Ads initialization failed.");
    // Back to absent, so a later call to InitializeGoogleMobileAds can try again; nothing is
    // retried from here.
    _isInitialized.reset();
    return;
  }
  adLog("Google Mobile Ads initialization complete.");
  _isInitialized = true;
  StartSequence(InitiliazeAdUnits());
  // Guards against a second subscription, which would overwrite the stored id and leave OnDestroy
  // able to remove only the newer one.
  if (!appStateSubscribed_) {
    fw::Ref<AdmobManager> self(this);
    appStateSubscription_ = network_->appStateChanged().subscribe([self](fw::ads::AppState state) {
      if (AdmobManager* manager = self.get()) manager->OnAppStateChanged(state);
    });
    appStateSubscribed_ = true;
  }
  LoadAppOpenAd();
}

// Requests the full-screen ads one at a time instead of all at once. With two interstitial slots
// the loads go out at about 0 and 2 seconds; the wait after the last one and the extra wait
// between kinds put the first rewarded load at about 6. A kind without slots still costs its extra
// wait.
fw::Sequence AdmobManager::InitiliazeAdUnits() {
  for (std::size_t i = 0; i < InterstitialAdId.size(); ++i) {
    RequestAndLoadInterstitialAd(static_cast<int>(i));
    co_await fw::Wait(kUnitLoadSpacing);
  }
  co_await fw::Wait(kUnitLoadSpacing);
  for (std::size_t i = 0; i < RewardedAdId.size(); ++i) {
    RequestAndLoadRewardedAd(static_cast<int>(i));
    co_await fw::Wait(kUnitLoadSpacing);
  }
  co_await fw::Wait(kUnitLoadSpacing);
  for (std::size_t i = 0; i < RewardedInterstitialAdId.size(); ++i) {
    RequestAndLoadRewarded_InterstitalAd(static_cast<int>(i));
    co_await fw::Wait(kUnitLoadSpacing);
  }
  co_await fw::NextFrame();
}

// --- Log lines

void AdmobManager::PrintStatus(const std::string& _string, bool errorLog) {
  countCall(__func__);
  // The flag only chooses whether the text is wrapped as an ad log line; both forms are logged at
  // info level.
  runtime().log().info(errorLog ? adLogLine(_string) : _string);
}

std::string AdmobManager::adLogLine(std::string_view message) {
  std::string line;
  line.reserve(kLogOpen.size() + message.size() + kLogClose.size());
  line.append(kLogOpen).append(message).append(kLogClose);
  return line;
}

// Replaces the first occurrence of each placeholder and leaves a pattern without them unchanged.
// For 2500000 micro-units in USD, "Paid {0} {1}" becomes "Paid 2500000 USD".
std::string AdmobManager::paidText(std::string_view pattern, const fw::ads::AdValue& value) {
  std::string out(pattern);
  const auto replace = [&out](std::string_view placeholder, const std::string& with) {
    if (const std::size_t at = out.find(placeholder); at != std::string::npos) out.replace(at, placeholder.size(), with);
  };
  replace("{0}", std::to_string(value.valueMicros));
  replace("{1}", value.currencyCode);
  return out;
}

bool AdmobManager::gated() {
  // Tested before the network pointer, so a closed memory gate is logged even in a run without the
  // network.
  if (lowRam) {
    adLog("LowRAM");
    return true;
  }
  return network_ == nullptr;
}

}  // namespace fareway
