#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/consent_store.hpp"
#include "sdk/ads/display.hpp"
#include "sdk/ads/outcomes.hpp"
#include "sdk/ads/screen_views.hpp"

namespace fw::ads {

class MobileAds;

enum class ConsentStatus {
  Unknown,      // not updated in this run, and no answer stored
  Required,     // the user must be asked
  NotRequired,  // nothing to ask (a user under the age of consent)
  Obtained,     // the user has answered, in this run or an earlier one
};
std::string_view consentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
  // The user is under the age of consent: nothing is asked and ads are not
  // personalised.
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  enum class Code { Internal = 0, NotUpdated = 1, AlreadyShowing = 2 };

  Code code = Code::Internal;
  std::string message;
};

// The consent component that comes with the ad network. It asks the user
// once, keeps the answer in its own file in the data folder, and says whether
// ads may be requested. Windowed runs ask with a dialog in the window that
// the player answers; headless runs take the scripted answer. Completions
// arrive on the main loop between frames.
class ConsentInformation {
 public:
  using Done = std::function<void(std::optional<FormError> error)>;

  ConsentInformation(const ConsentInformation&) = delete;
  ConsentInformation& operator=(const ConsentInformation&) = delete;

  // Finds out whether the user must be asked.
  void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done);
  // Asks the user when consent is required, and calls done once answered;
  // otherwise calls done on the next frame. An error when the information was
  // never updated or a form is already up.
  void loadAndShowConsentFormIfRequired(Done done);
  // The update and then the form: the usual way to ask at start.
  void gatherConsent(const ConsentRequestParameters& parameters, Done done);

  ConsentStatus consentStatus() const { return status_; }
  // Obtained or not required. True from the start of a run when an answer
  // was stored by an earlier one.
  bool canRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
  }
  // The user's answer, when there is one.
  std::optional<ConsentChoice> choice() const { return choice_; }
  bool formShowing() const { return formShowing_; }
  const std::filesystem::path& file() const { return store_.file(); }

  // The dialog on the display, while it waits for the player.
  std::optional<ConsentDialogOnScreen> dialog(const Display& display) const;
  // The player's answer to the dialog; false when no dialog is up.
  bool answerDialog(ConsentChoice choice);
  // As if the user had answered in an earlier run: the answer is stored,
  // and ads may be requested before anything is asked.
  void answerFromEarlierRun(ConsentChoice choice) { answer(choice); }
  // A press on the dialog's buttons answers it. True when the dialog is up
  // (it takes every press while it is).
  bool press(const Vec2& pixel, const Display& display);
  // A key press while the dialog is up: left or right (or Tab) puts the
  // focus on that button, Enter or Space answers with the focused one (none
  // has it at first, so no key answers by chance). True when the dialog is
  // up (it takes every key while it is).
  bool key(std::string_view name);

 private:
  friend class MobileAds;
  ConsentInformation(MobileAds& ads, std::filesystem::path file, bool askWithDialog);

  void answer(ConsentChoice choice);

  MobileAds& ads_;
  ConsentStore store_;
  bool askWithDialog_ = false;
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::optional<ConsentChoice> choice_;
  bool formShowing_ = false;
  std::optional<ConsentChoice> focused_;  // the dialog's button the keyboard is on
  Done formDone_;                         // the caller of the form on show
};

}  // namespace fw::ads
