#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/ad_format.hpp"
#include "sdk/ads/ad_value.hpp"

namespace fw::ads {

enum class ConsentChoice { Consented, Declined };

// Real seconds the network takes to answer unless a script says otherwise.
inline constexpr double kDefaultLatencySeconds = 0.3;

// How the network answers the requests of one ad format. Read when a request
// is made (a load) or an ad is shown, so a change applies to every later one.
struct AdScript {
  enum class Load { Fill, NoFill, Error, Null };

  Load load = Load::Fill;
  std::string errorText;                   // the message of Load::Error
  std::optional<std::string> showFailure;  // full-screen formats: every show fails with this message
  double latencySeconds = kDefaultLatencySeconds;
  AdValue paidValue;              // what each impression pays
  Reward reward{"Reward", 10.0};  // rewarded formats
  double watchSeconds = 5.0;      // real seconds on screen until the reward is earned
};

struct InitScript {
  bool fails = false;  // the completion then gets no status
  double latencySeconds = kDefaultLatencySeconds;
};

// The consent component's answers: the update of the consent information and,
// when the question is asked without a dialog, the user's answer.
struct ConsentScript {
  std::optional<std::string> error;  // the update and the form fail with this message
  ConsentChoice answer = ConsentChoice::Consented;
  double latencySeconds = kDefaultLatencySeconds;
};

// What a scenario's `ads TARGET OUTCOME` names.
enum class ScriptTarget { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Init, Consent };
std::optional<ScriptTarget> scriptTargetFromName(std::string_view name);

struct Outcome {
  enum class Kind { Fill, NoFill, Error, Null, ShowFail, Latency, ConsentGiven, ConsentError };

  Kind kind = Kind::Fill;
  std::string text;      // Error, ShowFail, ConsentError
  double seconds = 0.0;  // Latency

  static Outcome fill() { return {Kind::Fill, {}, 0.0}; }
  static Outcome noFill() { return {Kind::NoFill, {}, 0.0}; }
  static Outcome error(std::string message) { return {Kind::Error, std::move(message), 0.0}; }
  static Outcome null() { return {Kind::Null, {}, 0.0}; }
  static Outcome showFail(std::string message) { return {Kind::ShowFail, std::move(message), 0.0}; }
  static Outcome latency(double seconds) { return {Kind::Latency, {}, seconds}; }
  static Outcome consentGiven() { return {Kind::ConsentGiven, {}, 0.0}; }
  static Outcome consentError(std::string message) { return {Kind::ConsentError, std::move(message), 0.0}; }
};
// "fill", "no-fill", "error", "null", "show-fail", "latency", "consent-given", "consent-error".
std::optional<Outcome::Kind> outcomeKindFromName(std::string_view name);

// The scripted behaviour of the network. By default every request fills after
// a short latency, every show succeeds and consent is given.
class Outcomes {
 public:
  Outcomes();

  AdScript& ad(AdFormat format) { return ads_[static_cast<std::size_t>(format)]; }
  const AdScript& ad(AdFormat format) const { return ads_[static_cast<std::size_t>(format)]; }
  InitScript& init() { return init_; }
  const InitScript& init() const { return init_; }
  ConsentScript& consent() { return consent_; }
  const ConsentScript& consent() const { return consent_; }

  // The next impression of that format (a banner's first display, a
  // full-screen ad's show) pays this instead of the script's paidValue.
  void payNext(AdFormat format, AdValue value) {
    nextPaid_[static_cast<std::size_t>(format)] = std::move(value);
  }
  // What an impression of that format pays now; a payNext value is used up.
  AdValue takePaid(AdFormat format);

  // Applies one `ads TARGET OUTCOME` line. Fill, no-fill, error and null
  // replace how loads end and clear a show failure; show-fail makes loads fill
  // and shows fail; latency changes only the latency. Returns why, when the
  // outcome does not apply to the target (nothing changes then).
  std::optional<std::string> apply(ScriptTarget target, const Outcome& outcome);

 private:
  std::array<AdScript, kAdFormats.size()> ads_;
  std::array<std::optional<AdValue>, kAdFormats.size()> nextPaid_;
  InitScript init_;
  ConsentScript consent_;
};

}  // namespace fw::ads
