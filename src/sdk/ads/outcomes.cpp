/*
 * Turns scripted outcomes into the settings that decide how the simulated network answers. Target
 * and kind names are looked up in two small tables, which also supply the words for refusals.
 * apply() then routes an outcome by target: consent and initialisation have scripts of their own,
 * and the remaining targets are ad formats with an AdScript each. The settings wait here until
 * they are read, and takePaid() also uses up a one-off amount.
 */
#include "sdk/ads/outcomes.hpp"

#include <cmath>

namespace fw::ads {

namespace {

struct TargetName {
  ScriptTarget target;
  std::string_view name;
};
// The count must equal the number of rows. A spare entry would be value-initialised to Banner with
// an empty name, and an empty string would then be looked up as Banner.
constexpr std::array<TargetName, 7> kTargetNames{
    {{ScriptTarget::Banner, "banner"},
     {ScriptTarget::Interstitial, "interstitial"},
     {ScriptTarget::Rewarded, "rewarded"},
     {ScriptTarget::RewardedInterstitial, "rewarded-interstitial"},
     {ScriptTarget::AppOpen, "app-open"},
     {ScriptTarget::Init, "init"},
     {ScriptTarget::Consent, "consent"}}};

struct KindName {
  Outcome::Kind kind;
  std::string_view name;
};
constexpr std::array<KindName, 8> kKindNames{{{Outcome::Kind::Fill, "fill"},
                                              {Outcome::Kind::NoFill, "no-fill"},
                                              {Outcome::Kind::Error, "error"},
                                              {Outcome::Kind::Null, "null"},
                                              {Outcome::Kind::ShowFail, "show-fail"},
                                              {Outcome::Kind::Latency, "latency"},
                                              {Outcome::Kind::ConsentGiven, "consent-given"},
                                              {Outcome::Kind::ConsentError, "consent-error"}}};

std::string_view targetName(ScriptTarget target) {
  for (const auto& t : kTargetNames) {
    if (t.target == target) return t.name;
  }
  return "";
}

std::string_view kindName(Outcome::Kind kind) {
  for (const auto& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

// Banner shares the default with Init and Consent, which are not formats; apply() has already
// returned for both before it calls this.
AdFormat formatOf(ScriptTarget target) {
  switch (target) {
    case ScriptTarget::Interstitial:
      return AdFormat::Interstitial;
    case ScriptTarget::Rewarded:
      return AdFormat::Rewarded;
    case ScriptTarget::RewardedInterstitial:
      return AdFormat::RewardedInterstitial;
    case ScriptTarget::AppOpen:
      return AdFormat::AppOpen;
    default:
      return AdFormat::Banner;
  }
}

// What each impression of a format pays by default, in micro-units.
constexpr std::array<std::int64_t, kAdFormats.size()> kDefaultPaidMicros{600, 4500, 9000, 7000, 3500};

}  // namespace

std::optional<ScriptTarget> scriptTargetFromName(std::string_view name) {
  for (const auto& t : kTargetNames) {
    if (t.name == name) return t.target;
  }
  return std::nullopt;
}

std::optional<Outcome::Kind> outcomeKindFromName(std::string_view name) {
  for (const auto& k : kKindNames) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

Outcomes::Outcomes() {
  // The enum value is the index, so the table must follow the order of AdFormat. Amounts are
  // millionths: 4500 micro-units is 0.0045 of a currency unit.
  for (AdFormat f : kAdFormats) ad(f).paidValue.valueMicros = kDefaultPaidMicros[static_cast<std::size_t>(f)];
}

AdValue Outcomes::takePaid(AdFormat format) {
  std::optional<AdValue>& next = nextPaid_[static_cast<std::size_t>(format)];
  if (!next) return ad(format).paidValue;
  const AdValue value = std::move(*next);
  // Moving out of an optional leaves it engaged, so without the reset the next impression would
  // take this spent value again.
  next.reset();
  return value;
}

std::optional<std::string> Outcomes::apply(ScriptTarget target, const Outcome& outcome) {
  using Kind = Outcome::Kind;
  const auto notFor = [&] {
    return std::string(kindName(outcome.kind)) + " does not apply to " + std::string(targetName(target));
  };
  if (outcome.kind == Kind::Latency) {
    // Checked before the target is looked at, so a bad number changes nothing; NaN and infinity
    // are refused along with negatives, while 0 passes.
    if (!std::isfinite(outcome.seconds) || outcome.seconds < 0.0)
      return "a latency must be 0 or more seconds";
  }

  if (target == ScriptTarget::Consent) {
    switch (outcome.kind) {
      case Kind::ConsentGiven:
        consent_.error.reset();
        consent_.answer = ConsentChoice::Consented;
        return {};
      case Kind::ConsentError:
        consent_.error = outcome.text;
        return {};
      case Kind::Latency:
        consent_.latencySeconds = outcome.seconds;
        return {};
      default:
        return notFor();
    }
  }
  if (target == ScriptTarget::Init) {
    switch (outcome.kind) {
      case Kind::Fill:
        init_.fails = false;
        return {};
      case Kind::NoFill:
      case Kind::Error:
      case Kind::Null:
        init_.fails = true;
        return {};
      case Kind::Latency:
        init_.latencySeconds = outcome.seconds;
        return {};
      default:
        return notFor();
    }
  }

  const AdFormat format = formatOf(target);
  AdScript& script = ad(format);
  switch (outcome.kind) {
    case Kind::Fill:
      script.load = AdScript::Load::Fill;
      break;
    case Kind::NoFill:
      script.load = AdScript::Load::NoFill;
      break;
    case Kind::Error:
      script.load = AdScript::Load::Error;
      script.errorText = outcome.text;
      break;
    case Kind::Null:
      script.load = AdScript::Load::Null;
      break;
    case Kind::ShowFail:
      // Tested before anything is written, so the refusal leaves a banner's script untouched.
      if (!isFullScreen(format)) return notFor();
      script.load = AdScript::Load::Fill;
      script.showFailure = outcome.text;
      // Returning here skips the reset at the end, which would wipe the message just stored.
      // Latency returns early too: after show-fail and then a latency of 2, loads take 2 seconds
      // and shows still fail, until a fill clears the failure.
      return {};
    case Kind::Latency:
      script.latencySeconds = outcome.seconds;
      return {};
    default:
      return notFor();
  }
  script.showFailure.reset();
  return {};
}

}  // namespace fw::ads
