/*
 * Drives the ad network through simulated frames and checks when its answers arrive. Requests made
 * early are held until consent is known and initialisation has finished; callbacks then record
 * what happened, and the tests compare those records after advancing time. Scripted outcomes
 * decide whether initialisation succeeds and how long it takes. The last tests exercise the
 * outcome rules directly, without a runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.hpp"

namespace fw::test {
namespace {

using ads::AppState;
using ads::InitializationStatus;
using ads::Outcome;
using ads::ScriptTarget;

// The fixture's constructor has already started a run, so a test calls start() only for a second
// run or to turn the consent dialog on.
class MobileAdsTest : public SdkTest {};

// What reached a banner and an interstitial asked for before the network may serve them.
struct EarlyRequests {
  // Declared before the banner and so destroyed after it, which keeps the list alive for as long
  // as the banner's subscriptions can write to it.
  std::vector<std::string> events;
  std::unique_ptr<ads::BannerView> banner;
  LoadResult interstitial;

  // The subscriptions capture this and the interstitial's callback keeps a reference to its
  // result, so the object must stay where it was built and outlive the frames in which they can
  // fire.
  explicit EarlyRequests(ads::MobileAds& network) {
    banner = std::make_unique<ads::BannerView>(network, "ca-app-pub-3940256099942544/6300978111",
                                               ads::AdSize::banner(), ads::AdPosition::Top);
    // Subscribing comes before loadAd so that no event can be missed.
    banner->loaded().subscribe([this] { events.push_back("banner loaded"); });
    banner->impressionRecorded().subscribe([this] { events.push_back("banner impression"); });
    banner->paid().subscribe([this](const ads::AdValue& value) {
      events.push_back(std::string("banner paid") + (value.personalized ? "" : " non-personalised"));
    });
    banner->loadAd({});
    loadFullScreen(network, ads::AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712",
                   interstitial);
  }
};

// Checks the two conditions one at a time: neither, then consent alone, then both. Each wait is as
// long as the last one, which does deliver the ads, so the earlier silence is not just latency.
TEST_F(MobileAdsTest, NothingIsServedBeforeConsentIsKnownAndTheNetworkHasStarted) {
  EarlyRequests early(ads());
  advance(3.0);
  EXPECT_TRUE(early.events.empty()) << "served before consent was asked";
  EXPECT_FALSE(early.interstitial.called);

  ads().consentInformation().gatherConsent({}, nullptr);
  advance(3.0);
  EXPECT_TRUE(early.events.empty()) << "served before the network started";
  EXPECT_FALSE(ads().servesRequests());

  ads().initialize(nullptr);
  advance(3.0);
  EXPECT_TRUE(ads().servesRequests());
  EXPECT_EQ(early.events, (std::vector<std::string>{"banner loaded", "banner impression", "banner paid"}))
      << "the waiting requests go out once both are there";
  EXPECT_TRUE(early.interstitial.ad != nullptr);
  // A held request is counted once, although it waited through two stages before going out.
  EXPECT_EQ(ads().requestCount(ads::AdFormat::Banner), 1);
}

TEST_F(MobileAdsTest, ConsentFromAnEarlierRunNeedsOnlyTheStart) {
  serveRequests();
  // This destroys the old runtime, so references taken from ads() before it are no longer valid;
  // the early requests are therefore built afterwards.
  start();  // the next run on the same data folder
  // No consent was gathered in this run, so the answer can only have come from the data folder.
  ASSERT_TRUE(ads().consentInformation().canRequestAds());
  EarlyRequests early(ads());
  ads().initialize(nullptr);
  advance(3.0);
  // The three events are loaded, impression and paid.
  EXPECT_EQ(early.events.size(), 3u) << "nothing is asked again";
}

TEST_F(MobileAdsTest, DeclinedConsentStillServesAdsMarkedNonPersonalised) {
  // With the dialog on, gathering consent waits for answerDialog instead of finishing by itself.
  start(/*consentDialog=*/true);
  EarlyRequests early(ads());
  ads().consentInformation().gatherConsent({}, nullptr);
  advance(1.0);
  ASSERT_TRUE(ads().consentInformation().answerDialog(ads::ConsentChoice::Declined));
  ads().initialize(nullptr);
  advance(3.0);
  // Declining does not block requests; it only changes how the paid event is marked.
  EXPECT_EQ(early.events,
            (std::vector<std::string>{"banner loaded", "banner impression", "banner paid non-personalised"}));
}

TEST_F(MobileAdsTest, InitialisationCompletesAfterItsLatency) {
  // Holds one entry per callback, so its size shows how often the callback ran and each entry
  // whether a status came with it.
  std::vector<std::optional<InitializationStatus>> answers;
  ads().initialize([&](auto status) { answers.push_back(status); });
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(ads().isInitialized());
  advance(1.0);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].has_value());
  ASSERT_EQ(answers[0]->adapters.size(), 1u);
  EXPECT_EQ(answers[0]->adapters[0].state, ads::AdapterStatus::State::Ready);
  EXPECT_TRUE(ads().isInitialized());
}

TEST_F(MobileAdsTest, CallsWhileStartingShareTheAnswerAndLaterCallsGetItNextFrame) {
  int answers = 0;
  // A call with a status adds 1 and one without adds 100, so a total of 2 proves two successes,
  // and a single failure could not go unnoticed.
  ads().initialize([&](auto status) { answers += status ? 1 : 100; });
  ads().initialize([&](auto status) { answers += status ? 1 : 100; });
  advance(1.0);
  EXPECT_EQ(answers, 2);
  ads().initialize([&](auto status) { answers += status ? 1 : 100; });
  // Even when the network is already initialised, the callback does not run inside the call but in
  // the next frame.
  EXPECT_EQ(answers, 2);
  frame();
  EXPECT_EQ(answers, 3);
  // Counts calls to initialize, not actual starts: two calls shared one start and the third needed
  // none.
  EXPECT_EQ(ads().initializeCount(), 3);
}

TEST_F(MobileAdsTest, AFailedInitialisationGivesNoStatusAndALaterCallTriesAgain) {
  // apply returns the reason for a refusal, so an empty result means the outcome was accepted.
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Init, Outcome::error("offline")));
  std::vector<bool> answers;
  ads().initialize([&](auto status) { answers.push_back(status.has_value()); });
  advance(1.0);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(ads().isInitialized());

  // The scripted error stays in force until another outcome replaces it, so the retry needs a fill
  // first.
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Init, Outcome::fill()));
  ads().initialize([&](auto status) { answers.push_back(status.has_value()); });
  advance(1.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(ads().isInitialized());
}

TEST_F(MobileAdsTest, InitialisationLatencyIsScripted) {
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Init, Outcome::latency(3.0)));
  bool done = false;
  ads().initialize([&](auto) { done = true; });
  // The two waits end at 2.9 and 3.1 seconds, on either side of the scripted 3.0, which leaves
  // room for steps of 1/60 s.
  advance(2.9);
  EXPECT_FALSE(done);
  advance(0.2);
  EXPECT_TRUE(done);
}

TEST_F(MobileAdsTest, TheRequestConfigurationIsKept) {
  ads::RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = ads::RequestConfiguration::Tag::False;
  configuration.tagForUnderAgeOfConsent = ads::RequestConfiguration::Tag::False;
  configuration.sameAppKeyEnabled = true;
  configuration.testDeviceIds = {"device-1"};
  ads().setRequestConfiguration(configuration);
  EXPECT_EQ(ads().requestConfiguration().tagForChildDirectedTreatment, ads::RequestConfiguration::Tag::False);
  EXPECT_TRUE(ads().requestConfiguration().sameAppKeyEnabled);
  EXPECT_EQ(ads().requestConfiguration().testDeviceIds, std::vector<std::string>{"device-1"});
}

TEST_F(MobileAdsTest, FocusChangesReachTheAppStateNotifierBetweenFrames) {
  std::vector<std::string> states;
  const auto id = ads().appStateChanged().subscribe(
      [&](AppState state) { states.emplace_back(ads::appStateName(state)); });
  // With game time stopped, the notices must still arrive, since they depend on frames and not on
  // scaled time.
  runtime().time().setTimeScale(0.0);
  runtime().services().setFocused(false);
  // A focus change is only noted here; subscribers hear of it during the next frame.
  EXPECT_TRUE(states.empty());
  frame();
  EXPECT_EQ(states, std::vector<std::string>{"Background"});
  runtime().services().setFocused(true);
  frame();
  EXPECT_EQ(states, (std::vector<std::string>{"Background", "Foreground"}));

  ads().appStateChanged().unsubscribe(id);
  runtime().services().setFocused(false);
  frame();
  // The count stays at 2 because the subscriber was removed before this last change.
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(MobileAdsTest, NothingCoversTheScreenAtFirst) {
  EXPECT_FALSE(ads().coversScreen());
  EXPECT_FALSE(ads().fullScreenAdOnScreen().has_value());
  EXPECT_FALSE(ads().consentDialogOnScreen().has_value());
  // With nothing on screen, a press is not taken, and closing or watching reports false.
  EXPECT_FALSE(ads().press({10, 10}));
  EXPECT_FALSE(ads().closeFullScreenAd());
  EXPECT_FALSE(ads().watchFullScreenAd());
}

// --- Scripting

struct ApplyCase {
  // The target and outcome are given as script names, so each case also passes through the name
  // lookups. Seconds matter only for a latency.
  const char* name;
  const char* target;
  const char* outcome;
  std::string text;
  double seconds;
  bool applies;
};

class OutcomeApplyTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(OutcomeApplyTest, OutcomesApplyOnlyWhereTheyMeanSomething) {
  const auto& c = GetParam();
  const auto target = ads::scriptTargetFromName(c.target);
  const auto kind = ads::outcomeKindFromName(c.outcome);
  ASSERT_TRUE(target && kind);
  ads::Outcomes outcomes;
  // Kept to show that a refused outcome changes nothing: after the refused latency of -1, the
  // banner must still have its former value.
  const auto before = outcomes.ad(ads::AdFormat::Banner).latencySeconds;
  const auto why = outcomes.apply(*target, {*kind, c.text, c.seconds});
  EXPECT_EQ(!why.has_value(), c.applies) << why.value_or("");
  if (!c.applies) {
    EXPECT_EQ(outcomes.ad(ads::AdFormat::Banner).latencySeconds, before);
    // The refusal has to name the outcome it rejects.
    EXPECT_NE(why->find(c.outcome), std::string::npos) << *why;
  }
}

// Whether an outcome applies depends on its target: a show failure suits full-screen formats but
// not banners or initialisation, and consent takes its own error and a latency but no fill.
INSTANTIATE_TEST_SUITE_P(
    Table, OutcomeApplyTest,
    ::testing::Values(ApplyCase{"bannerFill", "banner", "fill", "", 0, true},
                      ApplyCase{"bannerShowFail", "banner", "show-fail", "x", 0, false},
                      ApplyCase{"interstitialShowFail", "interstitial", "show-fail", "x", 0, true},
                      ApplyCase{"appOpenNull", "app-open", "null", "", 0, true},
                      ApplyCase{"rewardedConsentGiven", "rewarded", "consent-given", "", 0, false},
                      ApplyCase{"initError", "init", "error", "x", 0, true},
                      ApplyCase{"initShowFail", "init", "show-fail", "x", 0, false},
                      ApplyCase{"consentFill", "consent", "fill", "", 0, false},
                      ApplyCase{"consentError", "consent", "consent-error", "x", 0, true},
                      ApplyCase{"consentLatency", "consent", "latency", "", 2, true},
                      ApplyCase{"negativeLatency", "banner", "latency", "", -1, false}),
    [](const auto& info) { return info.param.name; });

TEST(OutcomesTest, NamesThatAreNotTargetsOrOutcomesAreRefused) {
  // Names must match exactly, including case, so a capital letter is enough to be refused.
  EXPECT_FALSE(ads::scriptTargetFromName("Banner").has_value());
  EXPECT_FALSE(ads::outcomeKindFromName("nofill").has_value());
  EXPECT_EQ(ads::scriptTargetFromName("rewarded-interstitial"), ScriptTarget::RewardedInterstitial);
}

TEST(OutcomesTest, AFillAfterAShowFailureMakesShowsWorkAgain) {
  ads::Outcomes outcomes;
  ASSERT_FALSE(outcomes.apply(ScriptTarget::Rewarded, Outcome::noFill()));
  // Replaces the no-fill set just before, because an ad that never loads could not fail to show.
  ASSERT_FALSE(outcomes.apply(ScriptTarget::Rewarded, Outcome::showFail("nope")));
  EXPECT_EQ(outcomes.ad(ads::AdFormat::Rewarded).load, ads::AdScript::Load::Fill)
      << "a show failure needs an ad";
  EXPECT_EQ(outcomes.ad(ads::AdFormat::Rewarded).showFailure, "nope");
  ASSERT_FALSE(outcomes.apply(ScriptTarget::Rewarded, Outcome::latency(1.5)));
  EXPECT_EQ(outcomes.ad(ads::AdFormat::Rewarded).showFailure, "nope") << "a latency changes only the latency";
  ASSERT_FALSE(outcomes.apply(ScriptTarget::Rewarded, Outcome::fill()));
  EXPECT_FALSE(outcomes.ad(ads::AdFormat::Rewarded).showFailure.has_value());
  // The fill clears the show failure but leaves the latency of 1.5 set two steps earlier.
  EXPECT_EQ(outcomes.ad(ads::AdFormat::Rewarded).latencySeconds, 1.5);
  EXPECT_EQ(outcomes.ad(ads::AdFormat::Interstitial).latencySeconds, ads::kDefaultLatencySeconds)
      << "other formats keep theirs";
}

}  // namespace
}  // namespace fw::test
