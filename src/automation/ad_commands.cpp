// The ad network's answers as a scenario scripts them (`ads`), and the wall
// clock that ad expiry reads (`clock advance`).

#include <chrono>

#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "engine/core/runtime.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::scenario {

namespace {

constexpr double kMaxClockHours = 100000.0;  // about eleven years

fw::ads::MobileAds& network(ScenarioContext& ctx) {
  auto* ads = ctx.runtime().module<fw::ads::MobileAds>();
  if (ads == nullptr) throw ScenarioError("the ad network is not installed in this run");
  return *ads;
}

// `ads TARGET paid MICROS CURRENCY`: the next impression of that kind pays that.
CommandFn parsePaid(ArgumentReader& args, const std::string& target) {
  if (target == "init" || target == "consent") args.fail("paid applies to an ad kind, not to " + target);
  const std::int64_t micros = args.integer("MICROS", INT64_MIN, INT64_MAX);
  const std::string currency = args.word("CURRENCY").text;
  if (currency.size() != 3 || currency.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
    args.fail("CURRENCY: '" + currency + "' is not a currency code (three capital letters, e.g. USD)");
  }
  const fw::ads::AdFormat format = *fw::ads::adFormatFromName(target);
  return [format, micros, currency](ScenarioContext& ctx) {
    fw::ads::AdValue value;
    value.valueMicros = micros;
    value.currencyCode = currency;
    network(ctx).outcomes().payNext(format, value);
  };
}

CommandFn parseAds(ArgumentReader& args, ParseContext& pc) {
  AdScript s;
  s.target = args.keyword("TARGET", {"banner", "interstitial", "rewarded", "rewarded-interstitial",
                                     "app-open", "init", "consent"});
  const Word* next = args.peek();
  if (next != nullptr && !next->quoted && next->text == "paid") {
    args.word("paid");
    return parsePaid(args, s.target);
  }
  if (s.target == "consent" && next != nullptr && !next->quoted && next->text == "stored-given") {
    args.word("stored-given");
    return [](ScenarioContext& ctx) {
      network(ctx).consentInformation().answerFromEarlierRun(fw::ads::ConsentChoice::Consented);
    };
  }
  s.outcome = args.keyword("OUTCOME", {"fill", "no-fill", "error", "null", "show-fail", "latency",
                                       "consent-given", "consent-error", "paid", "stored-given"});
  if (s.outcome == "stored-given") args.fail("stored-given applies to consent only");
  if (s.outcome == "error" || s.outcome == "show-fail" || s.outcome == "consent-error") {
    s.text = args.word("\"TEXT\"").text;
  } else if (s.outcome == "latency") {
    s.latency = args.runTime("SECONDS", true);
  }
  if (!pc.hooks.scriptAds) notAvailableYet(args, "ads", "ad network");
  return [s](ScenarioContext& ctx) { ctx.hooks().scriptAds(ctx, s); };
}

CommandFn parseClock(ArgumentReader& args, ParseContext&) {
  args.keyword("advance", {"advance"});
  const double hours = args.nonNegative("HOURS");
  if (hours > kMaxClockHours) args.fail("HOURS: at most 100000 at a time");
  return [hours](ScenarioContext& ctx) {
    ctx.advanceWallClock(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours)));
    const auto offset = ctx.wallClockOffset();
    network(ctx).setClock([offset] { return fw::sdk::systemNow() + offset; });
  };
}

}  // namespace

void addAdCommands(std::vector<CommandEntry>& t) {
  t.push_back(
      {"ads", "ads TARGET OUTCOME | ads TARGET paid MICROS CURRENCY | ads consent stored-given", parseAds});
  t.push_back({"clock", "clock advance HOURS", parseClock});
}

}  // namespace fareway::scenario
