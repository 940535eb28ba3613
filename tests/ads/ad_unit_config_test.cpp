// The unit configuration file, the labels of the analytics events and the
// banner size classes.
#include <gtest/gtest.h>

#include <fstream>
#include <string_view>
#include <utility>

#include "ads_fixture.hpp"
#include "content/ads/ad_units_file.hpp"
#include "content/menu/game_data_file.hpp"
#include "game/ads/ad_analytics_event.hpp"
#include "game/ads/admob_manager.hpp"
#include "sdk/ads/ad_value.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {
namespace {

TEST(AdUnitsFile, TheShippedFileHasTheGamesSlotsInTestMode) {
  // The path goes up from the test data folder to the data folder beside it, so a change to that
  // file's slots or settings has to go with a change here.
  const AdUnitsConfig c = loadAdUnits(std::filesystem::path(FAREWAY_TEST_DATA_DIR) / ".." / "data" / "ads.json");
  EXPECT_TRUE(c.testMode);
  // The count is asserted because the lines below index the list. Order matters as well: a banner
  // is addressed by its slot number, and slot 2 is the medium rectangle.
  ASSERT_EQ(c.banners.size(), 3u);
  EXPECT_EQ(c.banners[0]._AdPosition, fw::ads::AdPosition::Top);
  EXPECT_EQ(c.banners[0].adSize, BannerAdSize::adaptiveSize);
  EXPECT_EQ(c.banners[1]._AdPosition, fw::ads::AdPosition::TopLeft);
  EXPECT_EQ(c.banners[1].adSize, BannerAdSize::Banner);
  EXPECT_EQ(c.banners[2]._AdPosition, fw::ads::AdPosition::BottomLeft);
  EXPECT_EQ(c.banners[2].adSize, BannerAdSize::MediumRectangle);
  EXPECT_EQ(c.interstitials.size(), 1u);
  EXPECT_EQ(c.rewarded.size(), 1u);
  EXPECT_EQ(c.rewardedInterstitials.size(), 1u);
  EXPECT_FALSE(c.appOpen.ANDROID.empty());
  EXPECT_FALSE(c.stopShowingAdsOnLowEndDevices);
  EXPECT_EQ(c.appOpenStartupSeconds, 3);
}

TEST(AdUnitsFile, EverySettingIsReadAndIdsKeepTheirSpaces) {
  // Several units leave out ios, which is optional, and an empty list is accepted. The 0 for
  // appOpenStartupSeconds is the lowest value its range allows.
  const AdUnitsConfig c = parseAdUnits(R"({
    "testMode": false, "stopShowingAdsOnLowEndDevices": true, "minRamSizeGB": 3, "appOpenStartupSeconds": 0,
    "banners": [{"android": " b0 ", "ios": "i0", "position": "BottomRight", "size": "Leaderboard"},
                {"android": "b1", "position": "Center", "size": "IABBanner"}],
    "interstitials": [{"android": "in0"}, {"android": "in1", "ios": "x"}],
    "rewarded": [], "rewardedInterstitials": [{"android": "ri0"}],
    "appOpen": {"android": "ao", "ios": "ao-ios"}
  })",
                                       "ads.json");
  EXPECT_FALSE(c.testMode);
  EXPECT_TRUE(c.stopShowingAdsOnLowEndDevices);
  EXPECT_EQ(c.minRamSizeGB, 3);
  EXPECT_EQ(c.appOpenStartupSeconds, 0);
  ASSERT_EQ(c.banners.size(), 2u);
  EXPECT_EQ(c.banners[0].ANDROID, " b0 ");
  EXPECT_EQ(c.banners[0].IOS, "i0");
  EXPECT_EQ(c.banners[0]._AdPosition, fw::ads::AdPosition::BottomRight);
  EXPECT_EQ(c.banners[0].adSize, BannerAdSize::Leaderboard);
  EXPECT_EQ(c.banners[1].adSize, BannerAdSize::IABBanner);
  EXPECT_EQ(c.interstitials.size(), 2u);
  EXPECT_EQ(c.interstitials[1].IOS, "x");
  EXPECT_TRUE(c.rewarded.empty());
  EXPECT_EQ(c.rewardedInterstitials[0].ANDROID, "ri0");
  EXPECT_EQ(c.appOpen.IOS, "ao-ios");
}

TEST(AdUnitsFile, AnEmptyObjectGivesTestModeAndNoSlots) {
  // Settings left out take their defaults and are not an error: test mode on and a memory minimum
  // of 1.
  const AdUnitsConfig c = parseAdUnits("{}", "ads.json");
  EXPECT_TRUE(c.testMode);
  EXPECT_TRUE(c.banners.empty());
  EXPECT_EQ(c.minRamSizeGB, 1);
}

struct BadFile {
  const char* name;
  const char* text;
  const char* message;  // the whole message
};

class BadAdUnitsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadAdUnitsFile, IsRefusedWithFilePlaceAndReason) {
  try {
    // The path is not opened: parseAdUnits gets the text directly and puts the path at the front
    // of its messages.
    parseAdUnits(GetParam().text, "data/ads.json");
    // Reached when nothing was thrown. An exception of another type gets past the handler below,
    // and gtest reports that as a failure too.
    FAIL() << "accepted";
  } catch (const AdUnitsFileError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// A message starts with path, line and column, both counted from 1. For an unknown or wrong
// setting the column is that of the value: in {"testmode": true} the name starts at 2 but true at
// 14. For a unit that lacks a setting it is that of the unit's opening brace, such as 20 for
// interstitials[0]. Names are matched with their case, so testmode and top are refused. An id of
// spaces alone is refused, although spaces around an id are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAdUnitsFile,
    ::testing::Values(
        BadFile{"NotJson", "{\n  \"testMode\": tru\n}", "data/ads.json:2:15: unexpected character 't'; expected a value"},
        BadFile{"UnknownSetting", "{\"testmode\": true}",
                "data/ads.json:1:14: unknown setting \"testmode\" in the ad configuration (expected testMode, "
                "stopShowingAdsOnLowEndDevices, minRamSizeGB, appOpenStartupSeconds, banners, interstitials, "
                "rewarded, rewardedInterstitials, appOpen)"},
        BadFile{"NotAnObject", "[]", "data/ads.json:1:1: \"the ad configuration\" must be an object {...}, not a list [...]"},
        BadFile{"WrongType", "{\"testMode\": \"yes\"}",
                "data/ads.json:1:14: \"testMode\" must be true or false, not a text in quotes"},
        BadFile{"FractionalMemory", "{\"minRamSizeGB\": 1.5}",
                "data/ads.json:1:18: \"minRamSizeGB\" must be a whole number from 0 to 2097151"},
        BadFile{"MemoryTooLarge", "{\"minRamSizeGB\": 3000000}",
                "data/ads.json:1:18: \"minRamSizeGB\" must be a whole number from 0 to 2097151"},
        BadFile{"NegativeWindow", "{\"appOpenStartupSeconds\": -1}",
                "data/ads.json:1:27: \"appOpenStartupSeconds\" must be a whole number from 0 to 86400"},
        BadFile{"MissingAndroid", "{\"interstitials\": [{\"ios\": \"x\"}]}",
                "data/ads.json:1:20: interstitials[0] has no \"android\" unit id"},
        BadFile{"BlankAndroid", "{\"appOpen\": {\"android\": \"  \"}}",
                "data/ads.json:1:25: \"appOpen.android\" must name an ad unit, such as "
                "\"ca-app-pub-3940256099942544/1033173712\""},
        BadFile{"BadPosition", "{\"banners\": [{\"android\": \"b\", \"position\": \"top\", \"size\": \"Banner\"}]}",
                "data/ads.json:1:43: \"banners[0].position\" is \"top\"; expected Top, Bottom, TopLeft, TopRight, "
                "BottomLeft, BottomRight or Center"},
        BadFile{"BadSize", "{\"banners\": [{\"android\": \"b\", \"position\": \"Top\", \"size\": \"Huge\"}]}",
                "data/ads.json:1:58: \"banners[0].size\" is \"Huge\"; expected Banner, MediumRectangle, IABBanner, "
                "Leaderboard or adaptiveSize"},
        BadFile{"BannerWithoutSize", "{\"banners\": [{\"android\": \"b\", \"position\": \"Top\"}]}",
                "data/ads.json:1:14: banners[0] has no \"size\""},
        BadFile{"UnknownUnitSetting", "{\"rewarded\": [{\"android\": \"r\", \"size\": \"Banner\"}]}",
                "data/ads.json:1:40: unknown setting \"size\" in rewarded[0] (expected android, ios)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdUnitsFile, AMissingFileIsNamed) {
  try {
    // A file that cannot be read raises the same error type as bad content, so one handler does
    // for both; the message has no line or column, as no text was parsed.
    loadAdUnits("/nonexistent/ads.json");
    FAIL() << "accepted";
  } catch (const AdUnitsFileError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/ads.json: cannot be read");
  }
}

// --- The texts of the analytics events

TEST(AdAnalyticsEvents, TheEventsAreBuiltByPlainConcatenation) {
  // The strings carry their own commas and spaces, and nothing is added between the parts. The
  // unit id comes last in the value.
  const AdAnalyticsEvent show = AdAnalyticsEvent::bannerShow("unit/1");
  EXPECT_EQ(show.eventName, "Ad Action = Show");
  EXPECT_EQ(show.parameterName, ", Ad Type = Banner ");
  EXPECT_EQ(show.parameterValue, ", Formate = Banner, Banner Ad Id = unit/1");

  const AdAnalyticsEvent reward = AdAnalyticsEvent::rewardedInterstitialReward("unit/2");
  EXPECT_EQ(reward.eventName, "Ad Action = Show");
  EXPECT_EQ(reward.parameterName, ", Ad Type = RewardedInterstitial ");
  EXPECT_EQ(reward.parameterValue, ", RewardedInterstitial Ad Id = unit/2");

  // The currency goes into the event name, the amount into the parameter name and the unit into
  // the value. The amount is written in micros as it came, 4500, not divided by a million.
  fw::ads::AdValue value;
  value.valueMicros = 4500;
  value.currencyCode = "JPY";
  const AdAnalyticsEvent paid = AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kInterstitialFormat, "unit/3");
  EXPECT_EQ(paid.eventName, "adValue.CurrencyCode = JPY");
  EXPECT_EQ(paid.parameterName, ", adValue.Value = 4500");
  EXPECT_EQ(paid.parameterValue, ", Formate = Interstitial, Interstitial Ad Id = unit/3");

  // The paid event of every other kind: its format label, then the unit.
  const std::pair<std::string_view, const char*> labels[] = {
      {AdAnalyticsEvent::kBannerFormat, ", Formate = Banner, Banner Ad Id = u"},
      {AdAnalyticsEvent::kRewardedFormat, ", Formate = Rewarded video, Rewarded Ad Id = u"},
      {AdAnalyticsEvent::kRewardedInterstitialFormat,
       ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = u"},
      {AdAnalyticsEvent::kAppOpenFormat, ", Formate = AppOpen, _AppOpen AdId = u"}};
  // The amount can stay the same throughout, since it does not enter the parameter value. The
  // wording before the unit does not follow from the label by one rule, so each text is written
  // out whole.
  for (const auto& [label, text] : labels) {
    EXPECT_EQ(AdAnalyticsEvent::paid(value, label, "u").parameterValue, text);
  }
}

struct AmountCase {
  std::int64_t micros;
  const char* text;
};

class PaidAmounts : public ::testing::TestWithParam<AmountCase> {};

// The whole 64-bit amount, in the log line and in the event alike.
TEST_P(PaidAmounts, AreWrittenWhole) {
  // The currency is left unset, so the USD expected below is AdValue's default.
  fw::ads::AdValue value;
  value.valueMicros = GetParam().micros;
  EXPECT_EQ(AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kBannerFormat, "u").parameterName,
            std::string(", adValue.Value = ") + GetParam().text);
  EXPECT_EQ(AdmobManager::paidText("Rewarded ad paid {0} {1}.", value),
            std::string("Rewarded ad paid ") + GetParam().text + " USD.");
}

// 2147483647 and 2147483648 lie on either side of the signed 32-bit limit, and 6000000000 is past
// the unsigned one, 4294967295, too; narrowing to a signed 32-bit number would change both larger
// amounts. -5 checks that the sign is kept.
INSTANTIATE_TEST_SUITE_P(Cases, PaidAmounts,
                         ::testing::Values(AmountCase{0, "0"}, AmountCase{2147483647, "2147483647"},
                                           AmountCase{2147483648LL, "2147483648"},
                                           AmountCase{6000000000LL, "6000000000"},
                                           AmountCase{-5, "-5"}));

TEST(BannerSizes, EachClassMapsToTheNetworksSize) {
  fw::Runtime runtime;
  test::TempFolder folder;
  fw::ads::MobileAds network(runtime, {folder.path(), false});
  // Set before the table below is built, because its adaptive entry is worked out there and then
  // from the current display.
  network.setDisplay({2400, 1080, 2.5f});
  _bannerAd unit;
  const std::pair<BannerAdSize, fw::ads::AdSize> cases[] = {
      {BannerAdSize::Banner, fw::ads::AdSize::banner()},
      {BannerAdSize::MediumRectangle, fw::ads::AdSize::mediumRectangle()},
      {BannerAdSize::IABBanner, fw::ads::AdSize::fullBanner()},
      {BannerAdSize::Leaderboard, fw::ads::AdSize::leaderboard()},
      {BannerAdSize::adaptiveSize, network.currentOrientationAnchoredAdaptiveSize()}};
  // One unit serves all the cases: _AdSize goes by adSize as it is at the call, so nothing is
  // carried over from the case before.
  for (const auto& [size, expected] : cases) {
    unit.adSize = size;
    EXPECT_EQ(unit._AdSize(network), expected) << bannerAdSizeName(size);
  }
  // Pins the enumerator's number, so that adding or moving an enumerator ahead of it is noticed.
  EXPECT_EQ(static_cast<int>(BannerAdSize::adaptiveSize), 4);
  // An adaptive size follows the orientation at each call.
  unit.adSize = BannerAdSize::adaptiveSize;
  // The width is pixels over density: 2400 / 2.5 = 960 in landscape and 1080 / 2.5 = 432 in
  // portrait. The size held here is a value that the later setDisplay does not change, so both can
  // be compared at the end.
  const fw::ads::AdSize landscape = unit._AdSize(network);
  network.setDisplay({1080, 2400, 2.5f});
  const fw::ads::AdSize portrait = unit._AdSize(network);
  EXPECT_EQ(landscape.width(), 960);
  EXPECT_EQ(portrait.width(), 432);
}

}  // namespace
}  // namespace fareway
