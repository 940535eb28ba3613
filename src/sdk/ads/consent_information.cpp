/*
 * Tracks whether the player has agreed to personalised ads, from the stored answer through the
 * update request to the form. requestConsentInfoUpdate() settles the status,
 * loadAndShowConsentFormIfRequired() asks if it came out as Required, and gatherConsent() chains
 * the two. The form is answered either by a scripted outcome or by a dialog that press() and key()
 * drive; both ways end in answer(), which stores the choice and releases held ad requests.
 * Callbacks are run from the ads queue.
 */
#include "sdk/ads/consent_information.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw::ads {

namespace {
constexpr float kPanelWidthDp = 440.0f;
constexpr float kPanelHeightDp = 220.0f;
constexpr float kMarginDp = 16.0f;  // around the panel, and inside it around the buttons
constexpr float kButtonHeightDp = 44.0f;
}  // namespace

std::string_view consentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  return "Unknown";
}

ConsentInformation::ConsentInformation(MobileAds& ads, std::filesystem::path file, bool askWithDialog)
    : ads_(ads), store_(std::move(file), ads.runtime().log()), askWithDialog_(askWithDialog) {
  // A stored answer counts from the start, without waiting for an update.
  if (const auto stored = store_.load()) {
    choice_ = stored->choice;
    status_ = ConsentStatus::Obtained;
  }
}

void ConsentInformation::requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
  const ConsentScript script = ads_.outcomes().consent();
  // The script is copied in, so the outcome is fixed when the request is made. The task keeps a
  // pointer to this object, which must still exist when it runs.
  ads_.queue().schedule(script.latencySeconds, [this, parameters, script, done = std::move(done)] {
    // A failed update leaves the status as it was and held requests waiting.
    if (script.error) {
      if (done) done(FormError{FormError::Code::Internal, *script.error});
      return;
    }
    // An answer already given wins over the under-age tag.
    if (choice_) {
      status_ = ConsentStatus::Obtained;
    } else {
      status_ = parameters.tagForUnderAgeOfConsent ? ConsentStatus::NotRequired : ConsentStatus::Required;
    }
    ads_.releaseHeldRequests();
    if (done) done(std::nullopt);
  });
}

void ConsentInformation::loadAndShowConsentFormIfRequired(Done done) {
  // Results known at once still go through the queue, so callers get them the same way as the slow
  // ones.
  const auto later = [this](Done d, std::optional<FormError> error) {
    ads_.queue().schedule(0.0, [d = std::move(d), error = std::move(error)] {
      if (d) d(error);
    });
  };
  // Tested first: while a form is up the status is still Required, and going on would overwrite
  // the waiting formDone_.
  if (formShowing_) {
    return later(std::move(done),
                 FormError{FormError::Code::AlreadyShowing, "The consent form is already showing."});
  }
  if (status_ == ConsentStatus::Unknown) {
    return later(std::move(done),
                 FormError{FormError::Code::NotUpdated,
                           "The consent information was not updated; ask for an update first."});
  }
  if (status_ != ConsentStatus::Required) return later(std::move(done), std::nullopt);

  formShowing_ = true;
  formDone_ = std::move(done);
  // formDone_ stays set until answerDialog() takes it.
  if (askWithDialog_) return;  // the dialog waits for the player

  const ConsentScript script = ads_.outcomes().consent();
  ads_.queue().schedule(script.latencySeconds, [this, script] {
    formShowing_ = false;
    // Emptied before it is called, so the callback may open another form without its new callback
    // being lost.
    Done d = std::exchange(formDone_, {});
    // The status stays Required after an error, so the form can be asked for again.
    if (script.error) {
      if (d) d(FormError{FormError::Code::Internal, *script.error});
      return;
    }
    answer(script.answer);
    if (d) d(std::nullopt);
  });
}

void ConsentInformation::gatherConsent(const ConsentRequestParameters& parameters, Done done) {
  requestConsentInfoUpdate(parameters, [this, done = std::move(done)](std::optional<FormError> error) {
    // A failed update ends the chain: the form is not tried and the caller gets the update's
    // error.
    if (error) {
      if (done) done(std::move(error));
      return;
    }
    loadAndShowConsentFormIfRequired(done);
  });
}

void ConsentInformation::answer(ConsentChoice choice) {
  choice_ = choice;
  status_ = ConsentStatus::Obtained;
  store_.save({choice, sdk::isoUtc(ads_.now())});
  // Comes last, so that released requests already see the new choice and status.
  ads_.releaseHeldRequests();
}

bool ConsentInformation::answerDialog(ConsentChoice choice) {
  if (!formShowing_ || !askWithDialog_) return false;
  formShowing_ = false;
  // The next form must open with no button focused.
  focused_.reset();
  answer(choice);
  ads_.queue().schedule(0.0, [d = std::exchange(formDone_, {})] {
    if (d) d(std::nullopt);
  });
  return true;
}

std::optional<ConsentDialogOnScreen> ConsentInformation::dialog(const Display& display) const {
  if (!formShowing_ || !askWithDialog_) return std::nullopt;
  const float d = display.density;
  const float screenW = static_cast<float>(display.width);
  const float screenH = static_cast<float>(display.height);
  // The panel shrinks to leave a margin on both sides. At density 2 on a 1280 pixel wide screen it
  // is min(880, 1280 - 64) = 880 wide.
  const float width = std::min(kPanelWidthDp * d, std::max(screenW - 2.0f * kMarginDp * d, 0.0f));
  const float height = std::min(kPanelHeightDp * d, std::max(screenH - 2.0f * kMarginDp * d, 0.0f));
  ConsentDialogOnScreen view;
  view.title = "Ads and your data";
  view.message =
      "Fareway is free to play because it shows ads. May our ad partners use data from this device to choose "
      "ads "
      "that suit you? You can play either way, and the choice is kept for next time.";
  view.consentLabel = "Consent";
  view.declineLabel = "Do not consent";
  view.panel = {(screenW - width) * 0.5f, (screenH - height) * 0.5f, width, height};
  const float margin = kMarginDp * d;
  // Three margins: left, between the buttons and right. With a width of 880 and a margin of 32
  // each button gets (880 - 96) / 2 = 392.
  const float buttonW = std::max((width - 3.0f * margin) * 0.5f, 0.0f);
  const float buttonH = std::min(kButtonHeightDp * d, height);
  const float buttonY = view.panel.y + height - margin - buttonH;
  view.declineButton = {view.panel.x + margin, buttonY, buttonW, buttonH};
  // In that example the panel starts at 200, so this button spans 656 to 1048, one margin short of
  // the panel's edge at 1080.
  view.consentButton = {view.panel.x + 2.0f * margin + buttonW, buttonY, buttonW, buttonH};
  view.focused = focused_;
  return view;
}

// Returns true for a press anywhere while the dialog is up, even when it hits neither button and
// changes nothing.
bool ConsentInformation::press(const Vec2& pixel, const Display& display) {
  const auto view = dialog(display);
  if (!view) return false;
  if (view->consentButton.contains(pixel)) {
    answerDialog(ConsentChoice::Consented);
  } else if (view->declineButton.contains(pixel)) {
    answerDialog(ConsentChoice::Declined);
  }
  return true;
}

bool ConsentInformation::key(std::string_view name) {
  if (!formShowing_ || !askWithDialog_) return false;
  // The decline button is on the left, the consent button on the right.
  if (name == "left") focused_ = ConsentChoice::Declined;
  if (name == "right") focused_ = ConsentChoice::Consented;
  if (name == "tab") {
    // With nothing focused yet, tab goes to the decline button first, then alternates.
    focused_ = focused_ == ConsentChoice::Declined ? ConsentChoice::Consented : ConsentChoice::Declined;
  }
  // Confirming needs a focused button, so a stray return or space cannot answer for the player.
  if ((name == "return" || name == "keypad enter" || name == "space") && focused_) answerDialog(*focused_);
  return true;
}

}  // namespace fw::ads
