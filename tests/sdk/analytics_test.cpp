/*
 * Drives the analytics service inside a runtime supplied by the SDK fixture and compares what it
 * keeps in three places: the events in memory, the text of events.jsonl and the error lines. Most
 * tests first let the dependency check finish, since an event logged before that is dropped, and
 * then log events and read them back. Two clocks are moved separately: advance() carries the check
 * through its latency, while passWallTime() moves the timestamps and the length of an absence.
 * Calling start() again begins a new run over the same folder. The last tests need no runtime and
 * cover only the names of the dependency statuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/event_file.hpp"
#include "sdk_fixture.hpp"

namespace fw::test {
namespace {

using analytics::DependencyStatus;
using analytics::Parameter;

class AnalyticsTest : public SdkTest {
 protected:
  // Runs the dependency check to its end.
  void makeAvailable() {
    // No callback is needed here, as the status is also kept by the service. One second is well
    // past the latency, which the first test finds to be under 0.35 s.
    analytics().checkAndFixDependencies(nullptr);
    advance(1.0);
    // On failure this leaves only the helper, not the test that called it, so the test's own
    // checks still run and may fail as well.
    ASSERT_TRUE(analytics().available());
  }
  std::string eventsText() const { return readFile(folder() / "events.jsonl"); }
};

TEST_F(AnalyticsTest, TheDependencyCheckAnswersAfterItsLatency) {
  std::optional<DependencyStatus> answer;
  analytics().checkAndFixDependencies([&](DependencyStatus s) { answer = s; });
  EXPECT_FALSE(answer.has_value());
  EXPECT_FALSE(analytics().dependencyStatus().has_value());
  // With game time stopped the answer must still come, so the latency is counted in unscaled time.
  // It is absent after 0.25 s and present after 0.25 + 0.1 = 0.35 s.
  runtime().time().setTimeScale(0.0);
  advance(0.25);
  EXPECT_FALSE(answer.has_value());
  advance(0.1);
  EXPECT_EQ(answer, DependencyStatus::Available);
  EXPECT_TRUE(analytics().available());
}

TEST_F(AnalyticsTest, EventsBeforeTheServiceIsAvailableAreDroppedAndSaidSoOnce) {
  analytics().logEvent("early");
  analytics().checkAndFixDependencies(nullptr);
  // A check under way counts as not yet available: this event is dropped like the first, but adds
  // no second error line.
  analytics().logEvent("while checking");
  EXPECT_EQ(analytics().eventCount(), 0u);
  EXPECT_EQ(errorLines().size(), 1u);
  advance(1.0);
  analytics().logEvent("counted");
  ASSERT_EQ(analytics().eventCount(), 1u);
  EXPECT_EQ(analytics().events()[0].name, "counted");
  EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnavailableServiceDropsEverything) {
  // The script decides the outcome of the simulated check, so it is set before the check starts.
  analytics().script().dependencyStatus = DependencyStatus::UnavailableMissing;
  std::optional<DependencyStatus> answer;
  analytics().checkAndFixDependencies([&](DependencyStatus s) { answer = s; });
  advance(1.0);
  EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(analytics().available());
  analytics().logEvent("lost");
  analytics().logEvent("lost too");
  EXPECT_EQ(analytics().eventCount(), 0u);
  // The file is not created by the check or by dropped events.
  EXPECT_FALSE(std::filesystem::exists(folder() / "events.jsonl"));
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_NE(errorLines()[0].find("UnavailableMissing"), std::string::npos) << errorLines()[0];
}

TEST_F(AnalyticsTest, EventsAreAppendedToEventsJsonlExactly) {
  makeAvailable();
  analytics().setAnalyticsCollectionEnabled(true);
  analytics().setUserProperty(analytics::kUserPropertySignUpMethod, "email");
  analytics().logEvent(
      "Ad Action = Show",
      {{", Ad Type = Banner ", ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111"}});
  // Moves the wall clock only, so the second timestamp is 09:30:00 plus 90 s, 09:31:30, and the
  // session stays 1.
  passWallTime(std::chrono::seconds(90));
  analytics().logEvent("level_end",
                       {{"level", 3}, {"coins", std::int64_t{5'000'000'000}}, {"seconds", 41.5}});
  // Read straight after logging with no frame run between, so each line has to reach the file
  // within logEvent. The exact text also fixes the order of the keys and repeats the user
  // properties on every line.
  EXPECT_EQ(eventsText(),
            "{\"time\":\"2025-03-01T09:30:00.000Z\",\"session\":1,\"name\":\"Ad Action = Show\","
            "\"params\":{\", Ad Type = Banner \":\", Formate = Banner, Banner Ad Id = "
            "ca-app-pub-3940256099942544/6300978111\"},\"user\":{\"sign_up_method\":\"email\"}}\n"
            "{\"time\":\"2025-03-01T09:31:30.000Z\",\"session\":1,\"name\":\"level_end\","
            "\"params\":{\"level\":3,\"coins\":5000000000,\"seconds\":41.5},\"user\":{\"sign_up_method\":"
            "\"email\"}}\n");
  ASSERT_EQ(analytics().eventCount(), 2u);
  const auto& recorded = analytics().events()[1];
  // 5,000,000,000 does not fit in 32 bits, so this fails if an integer is narrowed on the way.
  // 41.5 is exact in binary, which lets the next check use plain equality.
  EXPECT_EQ(std::get<std::int64_t>(*recorded.find("coins")), 5'000'000'000);
  EXPECT_EQ(std::get<double>(*recorded.find("seconds")), 41.5);
  EXPECT_EQ(recorded.find("missing"), nullptr);
  EXPECT_EQ(analytics::parameterValueText(*recorded.find("level")), "3");
  EXPECT_EQ(analytics::parameterValueText(*recorded.find("seconds")), "41.5");
  EXPECT_EQ(analytics::parameterValueText(*analytics().events()[0].find(", Ad Type = Banner ")),
            ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");
}

TEST_F(AnalyticsTest, TextIsEscapedSoEveryLineIsOneJsonObject) {
  makeAvailable();
  analytics().logEvent("say \"hi\"\n", {{"path\\to", "tab\there\x01 \xc3\xa9 \xff"}});
  EXPECT_EQ(eventsText(),
            "{\"time\":\"2025-03-01T09:30:00.000Z\",\"session\":1,\"name\":\"say \\\"hi\\\"\\n\","
            "\"params\":{\"path\\\\to\":\"tab\\there\\u0001 \xc3\xa9 \\ufffd\"},\"user\":{}}\n");
  EXPECT_EQ(analytics().events()[0].name, "say \"hi\"\n") << "recorded as given";
}

TEST_F(AnalyticsTest, ANewRunAppendsToTheFileOfTheLastOne) {
  makeAvailable();
  analytics().logEvent("first run");
  // The new run has to pass its own dependency check before it can log.
  start();
  makeAvailable();
  analytics().logEvent("second run");
  const std::string text = eventsText();
  EXPECT_NE(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(analytics().eventCount(), 1u) << "the count is of this run";
}

TEST_F(AnalyticsTest, AfterATornLastLineTheNextEventStartsOnAFreshLine) {
  makeAvailable();
  analytics().logEvent("before the kill");
  const std::string whole = eventsText();
  // The newline is the last character of the line, so the half appended here has none. An event
  // appended directly would be glued to it and lost with it.
  writeFile(folder() / "events.jsonl", whole + whole.substr(0, whole.size() / 2));
  start();
  makeAvailable();
  analytics().logEvent("after the kill");
  int skipped = 0;
  // The file now holds three lines: the whole one, the torn half and the new event. Two are
  // returned and one is counted as skipped.
  const auto lines = analytics::EventFile::readLines(folder() / "events.jsonl", &skipped);
  ASSERT_EQ(lines.size(), 2u) << eventsText();
  EXPECT_NE(lines[0].find("before the kill"), std::string::npos);
  EXPECT_NE(lines[1].find("after the kill"), std::string::npos);
  EXPECT_EQ(skipped, 1) << "the torn line is skipped";
}

TEST_F(AnalyticsTest, CollectionCanBeSwitchedOff) {
  makeAvailable();
  analytics().setAnalyticsCollectionEnabled(false);
  analytics().logEvent("off");
  analytics().setAnalyticsCollectionEnabled(true);
  analytics().logEvent("on");
  ASSERT_EQ(analytics().eventCount(), 1u);
  EXPECT_EQ(analytics().events()[0].name, "on");
  // Events dropped because collection is off are dropped silently, unlike those logged before the
  // service is available.
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(AnalyticsTest, UserPropertiesAreReplacedAndRemoved) {
  makeAvailable();
  analytics().setUserProperty("favourite_bus", "2");
  analytics().setUserProperty(analytics::kUserPropertySignUpMethod, "email");
  analytics().setUserProperty("favourite_bus", "4");
  analytics().logEvent("a");
  analytics().setUserProperty("favourite_bus", "");
  analytics().logEvent("b");
  // Each event keeps the properties as they stood when it was logged, so the later removal does
  // not reach back into this one.
  EXPECT_EQ(analytics().events()[0].userProperties,
            (std::vector<analytics::UserProperty>{{"favourite_bus", "4"}, {"sign_up_method", "email"}}));
  EXPECT_EQ(analytics().events()[1].userProperties,
            (std::vector<analytics::UserProperty>{{"sign_up_method", "email"}}));
}

TEST_F(AnalyticsTest, AParameterNamedTwiceKeepsItsLastValue) {
  makeAvailable();
  analytics().logEvent("e", {{"p", 1}, {"q", "x"}, {"p", 2}});
  const auto& params = analytics().events()[0].parameters;
  ASSERT_EQ(params.size(), 2u);
  // The repeated name keeps its first place and takes the last value: p=1, q=x, p=2 becomes p=2,
  // q=x.
  EXPECT_EQ(params[0], (Parameter{"p", 2}));
  EXPECT_EQ(params[1], (Parameter{"q", "x"}));
}

TEST_F(AnalyticsTest, AnEventWithoutANameIsRefused) {
  makeAvailable();
  analytics().logEvent("");
  EXPECT_EQ(analytics().eventCount(), 0u);
  EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(AnalyticsTest, ALongAbsenceStartsANewSession) {
  makeAvailable();
  analytics().setSessionTimeoutDuration(std::chrono::minutes(30));
  analytics().logEvent("one");
  runtime().services().setFocused(false);
  passWallTime(std::chrono::minutes(29));
  runtime().services().setFocused(true);
  analytics().logEvent("still one");
  runtime().services().setFocused(false);
  // Exactly the timeout is enough for a new session, while 29 minutes was not. Each absence is
  // measured by itself.
  passWallTime(std::chrono::minutes(30));
  runtime().services().setFocused(true);
  analytics().logEvent("two");
  ASSERT_EQ(analytics().eventCount(), 3u);
  EXPECT_EQ(analytics().events()[0].session, 1);
  EXPECT_EQ(analytics().events()[1].session, 1);
  EXPECT_EQ(analytics().events()[2].session, 2);
  EXPECT_EQ(analytics().sessionNumber(), 2);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsSaidOnceAndEventsStayInMemory) {
  std::filesystem::create_directory(folder() / "events.jsonl");  // a folder where the file should be
  makeAvailable();
  analytics().logEvent("a");
  analytics().logEvent("b");
  // The copy in memory does not depend on the write succeeding, and two failed writes give a
  // single error line.
  EXPECT_EQ(analytics().eventCount(), 2u);
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_NE(errorLines()[0].find("events.jsonl"), std::string::npos);
}

struct StatusName {
  const char* name;
  // Holds nullopt where the name must not be recognised.
  std::optional<DependencyStatus> status;
};

class DependencyStatusNameTest : public ::testing::TestWithParam<StatusName> {};

TEST_P(DependencyStatusNameTest, NamesAndShortFormsRead) {
  EXPECT_EQ(analytics::dependencyStatusFromName(GetParam().name), GetParam().status);
}

// Full names and lower-case short forms are both read, and case matters: "missing" is a status,
// "Missing" is not.
INSTANTIATE_TEST_SUITE_P(
    Names, DependencyStatusNameTest,
    ::testing::Values(StatusName{"Available", DependencyStatus::Available},
                      StatusName{"UnavailableMissing", DependencyStatus::UnavailableMissing},
                      StatusName{"missing", DependencyStatus::UnavailableMissing},
                      StatusName{"update-required", DependencyStatus::UnavailableUpdateRequired},
                      StatusName{"other", DependencyStatus::UnavailableOther},
                      StatusName{"Missing", std::nullopt}, StatusName{"", std::nullopt}));

TEST(DependencyStatusTest, EveryStatusNameReadsBack) {
  // Counts from 0 to UnavailableOther, so it relies on the enumerators being consecutive with that
  // one last. A status added after it would not be tested.
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
    const auto status = static_cast<DependencyStatus>(i);
    EXPECT_EQ(analytics::dependencyStatusFromName(analytics::dependencyStatusName(status)), status);
  }
}

}  // namespace
}  // namespace fw::test
