// The ad network's answers as a scenario scripts them (`ads`), the viewer's
// part in a full-screen ad (`close-ad`, `watch-ad`), the analytics service's
// dependency check (`analytics`), and the wall clock that ad expiry reads
// (`clock advance`).

#include <chrono>

#include "automation/ad_services.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway::scenario {

namespace {

// Keeps the conversion to clock ticks in range: 100000 hours are 3.6e8 seconds, or 3.6e17 in
// nanoseconds, where 64 bits reach about 9.2e18. The limit holds for one command, not for the sum
// of several.
constexpr double kMaxClockHours = 100000.0;  // about eleven years

// `ads TARGET paid MICROS CURRENCY`: the next impression of that kind pays that.
CommandFn parsePaid(ArgumentReader& args, ParseContext& pc, const std::string& target) {
  // parseAds accepts these two as targets, but they have no impression that could pay. Refusing
  // them here leaves only the five ad kinds for the lookup below.
  if (target == "init" || target == "consent") args.fail("paid applies to an ad kind, not to " + target);
  // A micro is a millionth of the currency's unit, so 12500 with USD is 0.0125 dollars.
  const std::int64_t micros = args.integer("MICROS", INT64_MIN, INT64_MAX);
  const std::string currency = args.word("CURRENCY").text;
  if (currency.size() != 3 || currency.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
    args.fail("CURRENCY: '" + currency + "' is not a currency code (three capital letters, e.g. USD)");
  }
  requireAdNetwork(args, pc, "ads");
  // Dereferenced without a test, which relies on adFormatFromName() knowing each ad kind that
  // parseAds lists. A kind added there has to be known here too.
  const fw::ads::AdFormat format = *fw::ads::adFormatFromName(target);
  return [format, micros, currency](ScenarioContext& ctx) {
    fw::ads::AdValue value;
    value.valueMicros = micros;
    value.currencyCode = currency;
    adNetwork(ctx).outcomes().payNext(format, value);
  };
}

// `ads TARGET OUTCOME`: how the ad network answers every later request of that kind.
CommandFn parseAds(ArgumentReader& args, ParseContext& pc) {
  const std::string target = args.keyword("TARGET", {"banner", "interstitial", "rewarded",
                                                     "rewarded-interstitial", "app-open", "init", "consent"});
  // Only peeks, so that the special forms can be told apart before a word is consumed. A quoted
  // word is not taken for one of them.
  const Word* next = args.peek();
  if (next != nullptr && !next->quoted && next->text == "paid") {
    args.word("paid");
    return parsePaid(args, pc, target);
  }
  // Not an outcome for later requests: it sets the consent information as if the choice had been
  // made in an earlier run, and so bypasses outcomes().
  if (target == "consent" && next != nullptr && !next->quoted && next->text == "stored-given") {
    args.word("stored-given");
    requireAdNetwork(args, pc, "ads");
    return [](ScenarioContext& ctx) {
      adNetwork(ctx).consentInformation().answerFromEarlierRun(fw::ads::ConsentChoice::Consented);
    };
  }
  const std::string outcome =
      args.keyword("OUTCOME", {"fill", "no-fill", "error", "null", "show-fail", "latency", "consent-given",
                               "consent-error", "paid", "stored-given"});
  // An unquoted stored-given after consent was handled above. The keyword list still accepts the
  // word, so that other targets get this message instead of a general one.
  if (outcome == "stored-given") args.fail("stored-given applies to consent only");
  std::string text;      // the error text of error, show-fail and consent-error
  double latency = 0.0;  // seconds, for latency
  // These outcomes need a further word. For the rest, text stays empty and latency 0, and the
  // Outcome below is built from all three values in any case.
  if (outcome == "error" || outcome == "show-fail" || outcome == "consent-error") {
    text = args.word("\"TEXT\"").text;
  } else if (outcome == "latency") {
    latency = args.runTime("SECONDS", true);
  }
  const auto scriptTarget = fw::ads::scriptTargetFromName(target);
  const auto kind = fw::ads::outcomeKindFromName(outcome);
  if (!scriptTarget || !kind) args.fail(target + " " + outcome + ": not an ad script");
  requireAdNetwork(args, pc, "ads");
  const std::string line = "ads " + target + " " + outcome;
  // Whether this target can have this outcome is decided by apply() when the command runs. It
  // returns a reason when it refuses, and the error puts the command in front, as in "ads banner
  // latency: ...".
  return [line, to = *scriptTarget, answer = fw::ads::Outcome{*kind, text, latency}](ScenarioContext& ctx) {
    if (const auto why = adNetwork(ctx).outcomes().apply(to, answer)) throw ScenarioError(line + ": " + *why);
  };
}

// The ad is closed when the scenario reaches the command; parsing only checks that an ad network
// is there to act on.
CommandFn parseCloseAd(ArgumentReader& args, ParseContext& pc) {
  requireAdNetwork(args, pc, "close-ad");
  return [](ScenarioContext& ctx) { adNetwork(ctx).closeFullScreenAd(); };
}

CommandFn parseWatchAd(ArgumentReader& args, ParseContext& pc) {
  requireAdNetwork(args, pc, "watch-ad");
  return [](ScenarioContext& ctx) { adNetwork(ctx).watchFullScreenAd(); };
}

// `analytics available | analytics unavailable NAME`: the dependency check's answer.
CommandFn parseAnalytics(ArgumentReader& args, ParseContext& pc) {
  const bool available =
      args.keyword("available or unavailable", {"available", "unavailable"}) == "available";
  std::string missing;
  if (!available) missing = args.word("NAME").text;
  requireAnalytics(args, pc, "analytics");
  return [available, missing](ScenarioContext& ctx) {
    fw::analytics::DependencyStatus status = fw::analytics::DependencyStatus::Available;
    if (!available) {
      // NAME is looked up when the command runs, not while it is parsed. The name for Available is
      // refused as well, or "analytics unavailable" could script a successful check.
      const auto named = fw::analytics::dependencyStatusFromName(missing);
      if (!named || *named == fw::analytics::DependencyStatus::Available) {
        throw ScenarioError(
            "analytics unavailable " + missing +
            ": expected disabled, invalid, missing, permission, update-required, updating or other");
      }
      status = *named;
    }
    analyticsService(ctx).script().dependencyStatus = status;
  };
}

CommandFn parseClock(ArgumentReader& args, ParseContext&) {
  args.keyword("advance", {"advance"});
  // Negative hours are refused, so this command can only move the clock forward.
  const double hours = args.nonNegative("HOURS");
  if (hours > kMaxClockHours) args.fail("HOURS: at most 100000 at a time");
  return [hours](ScenarioContext& ctx) {
    // Fractions are kept: 1.5 hours become 5400 seconds before the cast to the clock's own ticks.
    ctx.advanceWallClock(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours)));
    // The offset is copied into the new clock, which therefore does not depend on ctx, and every
    // advance has to install a new one. systemNow() is asked at each reading, so time keeps
    // running from the shifted point.
    const auto offset = ctx.wallClockOffset();
    adNetwork(ctx).setClock([offset] { return fw::sdk::systemNow() + offset; });
  };
}

}  // namespace

// Each entry gives the command's first word, its usage line and its parser; the forms of ads share
// one entry, as parseAds tells them apart itself.
void addAdCommands(std::vector<CommandEntry>& t) {
  t.push_back(
      {"ads", "ads TARGET OUTCOME | ads TARGET paid MICROS CURRENCY | ads consent stored-given", parseAds});
  t.push_back({"close-ad", "close-ad", parseCloseAd});
  t.push_back({"watch-ad", "watch-ad", parseWatchAd});
  t.push_back({"analytics", "analytics available | analytics unavailable NAME", parseAnalytics});
  t.push_back({"clock", "clock advance HOURS", parseClock});
}

}  // namespace fareway::scenario
