/*
 * Checks how consent is asked for, answered, stored and read back. A test starts the flow through
 * the network's consent information, advances frames until the completion arrives, then looks at
 * the status, the choice and the file in the data folder. Calling start() again stands for a
 * restart, since it builds a new network on the same folder. In dialog mode the form waits for
 * presses or keys; otherwise it is answered from the scripted outcome. Damaged files have a suite
 * of their own, which checks that they are reported, moved aside and then replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.hpp"

namespace fw::test {
namespace {

using ads::ConsentChoice;
using ads::ConsentStatus;
using ads::FormError;
using ads::Outcome;
using ads::ScriptTarget;

class ConsentTest : public SdkTest {
 protected:
  // Looked up afresh on every call, because start() replaces the network and a reference kept from
  // before would dangle.
  ads::ConsentInformation& consent() { return ads().consentInformation(); }
  std::filesystem::path file() const { return folder() / "consent.json"; }

  // Runs gatherConsent to its end; what its completion got.
  struct Gathered {
    // Tells a completion without an error from one that never came, as the error is empty in both
    // cases.
    bool done = false;
    std::optional<FormError> error;
  };
  // The completion writes to a local, so it has to arrive within the two seconds advanced here.
  // That rules out dialog mode, where the form stays up until someone answers; those tests call
  // gatherConsent directly.
  Gathered gather(ads::ConsentRequestParameters parameters = {}) {
    Gathered g;
    consent().gatherConsent(parameters, [&g](std::optional<FormError> error) {
      g.done = true;
      g.error = std::move(error);
    });
    advance(2.0);
    return g;
  }
  // Matches by prefix only, so the rest of the name may vary. Directory order is unspecified,
  // hence the callers check that there is exactly one entry before they use it.
  std::vector<std::filesystem::path> asideFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      if (entry.path().filename().string().starts_with("consent.json.bad-")) out.push_back(entry.path());
    }
    return out;
  }
};

TEST_F(ConsentTest, TheFirstRunAsksAndStoresTheAnswer) {
  EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(consent().canRequestAds());
  bool sawForm = false;
  bool done = false;
  consent().gatherConsent({}, [&](std::optional<FormError> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  // Even with an immediate answer the completion must not run inside the call.
  EXPECT_FALSE(done);
  // Goes frame by frame instead of using gather(), because the form appears and disappears before
  // the completion and would be missed by a look at the end. The limit of 120 frames keeps a lost
  // completion from hanging the test.
  for (int i = 0; i < 120 && !done; ++i) {
    frame();
    sawForm = sawForm || consent().formShowing();
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(sawForm);
  EXPECT_FALSE(consent().formShowing());
  EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(consent().canRequestAds());
  EXPECT_EQ(consent().choice(), ConsentChoice::Consented);
  // Compares the whole file, final newline included, so any change of key order or format shows up
  // here. The time can be compared exactly only because it does not come from the machine's clock.
  EXPECT_EQ(readFile(file()),
            "{\"version\":1,\"choice\":\"consented\",\"answeredAt\":\"2025-03-01T09:30:00.000Z\"}\n");
}

TEST_F(ConsentTest, TheAnswerIsRememberedAcrossARestartAndNotAskedAgain) {
  // The first run, which leaves the stored answer for the second.
  ASSERT_FALSE(gather().error.has_value());
  start();  // a fresh network on the same data folder
  EXPECT_EQ(consent().consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(consent().canRequestAds()) << "known before any update, from the earlier run";

  bool sawForm = false;
  bool done = false;
  consent().gatherConsent({}, [&](std::optional<FormError> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  for (int i = 0; i < 120 && !done; ++i) {
    frame();
    sawForm = sawForm || consent().formShowing();
  }
  EXPECT_TRUE(done);
  EXPECT_FALSE(sawForm);
  // The stored file was read back without complaint, so the writer and the reader agree on the
  // format.
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(ConsentTest, AConsentErrorIsReportedAndNothingIsStored) {
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Consent, Outcome::consentError("Form unavailable")));
  const Gathered g = gather();
  ASSERT_TRUE(g.done);
  ASSERT_TRUE(g.error.has_value());
  EXPECT_EQ(g.error->message, "Form unavailable");
  EXPECT_FALSE(consent().canRequestAds());
  // Had a failed request left a file behind, the next run would take it for an answer.
  EXPECT_FALSE(std::filesystem::exists(file()));

  // The failure does not stick: the same network gathers consent normally once the script allows
  // it.
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Consent, Outcome::consentGiven()));
  EXPECT_FALSE(gather().error.has_value());
  EXPECT_TRUE(consent().canRequestAds());
}

TEST_F(ConsentTest, TheFormNeedsAnUpdatedStatusFirst) {
  std::optional<FormError> error;
  // No update was requested, so the call is bound to fail, yet the failure is still delivered
  // through the completion on the next frame.
  consent().loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e; });
  EXPECT_FALSE(error.has_value()) << "not inside the call";
  frame();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, FormError::Code::NotUpdated);
  EXPECT_FALSE(consent().formShowing());
}

TEST_F(ConsentTest, AUserUnderTheAgeOfConsentIsNotAsked) {
  ads::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = true;
  EXPECT_FALSE(gather(parameters).error.has_value());
  EXPECT_EQ(consent().consentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(consent().canRequestAds());
  // Not being asked is not the same as an answer: ads may be requested, but there is no choice to
  // report and nothing to write.
  EXPECT_FALSE(consent().choice().has_value());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(ConsentTest, AWindowedRunAsksWithADialogThatWaitsForThePlayer) {
  start(/*consentDialog=*/true);
  // Has to follow start(), since the display is set on the network that start() has just made.
  ads().setDisplay({1280, 720, 1.0f});
  bool done = false;
  consent().gatherConsent({}, [&](std::optional<FormError> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  // Far longer than the form needs to appear, which shows that no timer answers in the player's
  // place.
  advance(30.0);
  EXPECT_FALSE(done) << "the player has not answered";
  ASSERT_TRUE(consent().formShowing());
  // A copy taken while the dialog is up. It is used below to aim presses, even after the dialog
  // has gone.
  const auto dialog = ads().consentDialogOnScreen();
  ASSERT_TRUE(dialog.has_value());
  // Centred on the display: (1280 - 440) / 2 = 420 and (720 - 220) / 2 = 250.
  EXPECT_EQ(dialog->panel, (Rect{420, 250, 440, 220}));
  EXPECT_FALSE(dialog->title.empty());
  EXPECT_EQ(dialog->consentLabel, "Consent");
  EXPECT_EQ(dialog->declineLabel, "Do not consent");
  EXPECT_TRUE(ads().coversScreen());

  EXPECT_TRUE(ads().press(dialog->panel.center())) << "the dialog takes presses beside its buttons";
  EXPECT_TRUE(consent().formShowing());
  // The answer closes the dialog at once, while the completion waits for the next frame.
  EXPECT_TRUE(ads().press(dialog->declineButton.center()));
  EXPECT_FALSE(consent().formShowing());
  EXPECT_FALSE(done);
  frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(consent().choice(), ConsentChoice::Declined);
  EXPECT_TRUE(consent().canRequestAds()) << "ads are still allowed, just not personalised";
  EXPECT_NE(readFile(file()).find("\"choice\":\"declined\""), std::string::npos);
  // The same spot as before, but with the dialog gone the press is no longer taken.
  EXPECT_FALSE(ads().press(dialog->declineButton.center()));
}

TEST_F(ConsentTest, TheKeyboardAnswersTheDialogOnlyOnceAButtonHasTheFocus) {
  start(/*consentDialog=*/true);
  ads().setDisplay({1280, 720, 1.0f});
  // A null completion is allowed; the form still appears and can be answered.
  consent().gatherConsent({}, nullptr);
  advance(1.0);
  ASSERT_TRUE(consent().formShowing());
  EXPECT_FALSE(ads().consentDialogOnScreen()->focused.has_value()) << "no choice made for the player";
  EXPECT_TRUE(ads().key("return")) << "the dialog takes every key, and Enter alone answers nothing";
  EXPECT_TRUE(ads().key("escape"));
  EXPECT_TRUE(consent().formShowing());
  // With nothing focused, Right lands on Consent. Tab then moves to the other button, and Left
  // followed by Right ends on Consent again, so the Enter below answers Consented.
  EXPECT_TRUE(ads().key("right"));
  EXPECT_EQ(ads().consentDialogOnScreen()->focused, ConsentChoice::Consented);
  EXPECT_TRUE(ads().key("tab"));
  EXPECT_EQ(ads().consentDialogOnScreen()->focused, ConsentChoice::Declined);
  EXPECT_TRUE(ads().key("left"));
  EXPECT_TRUE(ads().key("right"));
  EXPECT_TRUE(ads().key("return"));
  EXPECT_FALSE(consent().formShowing());
  frame();
  EXPECT_EQ(consent().choice(), ConsentChoice::Consented);
  EXPECT_FALSE(ads().key("right")) << "with the dialog gone the keys are the game's";
}

TEST_F(ConsentTest, ASecondFormWhileOneIsUpIsRefused) {
  start(/*consentDialog=*/true);
  // Without this update the form calls would fail with NotUpdated and never reach the case meant
  // here.
  consent().requestConsentInfoUpdate({}, nullptr);
  advance(1.0);
  consent().loadAndShowConsentFormIfRequired(nullptr);
  std::optional<FormError> error;
  // Comes straight after the first call with no frame between, so the first form must already
  // count as showing.
  consent().loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e; });
  frame();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, FormError::Code::AlreadyShowing);
  // The refused call left the first form in place, still able to take an answer.
  EXPECT_TRUE(consent().answerDialog(ConsentChoice::Consented));
}

struct BadFileCase {
  const char* name;
  std::string content;
  std::string reason;  // part of the error line
};

class BadConsentFileTest : public ConsentTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadConsentFileTest, IsReportedMovedAsideAndReadAsNoAnswer) {
  // Written before start(), because the stored answer is read while the network starts. The
  // network that the fixture made earlier never saw this content.
  writeFile(file(), GetParam().content);
  start();
  // A single line has to carry the path, the reason and the consequence, so that a user can find
  // the file and knows what happens next.
  const auto errors = errorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("consent will be asked again"), std::string::npos) << errors[0];
  EXPECT_EQ(consent().consentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(consent().canRequestAds());

  // Moved and not copied: the content survives under the new name and the old path is free again.
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), GetParam().content) << "kept as it was";
  EXPECT_FALSE(std::filesystem::exists(file()));

  // Asking again works as on a first run and writes a good file at the freed path.
  EXPECT_FALSE(gather().error.has_value());
  EXPECT_TRUE(consent().canRequestAds());
  EXPECT_NE(readFile(file()).find("\"choice\":\"consented\""), std::string::npos);
}

// Columns count from 1 and point at the character that broke the rule. The truncated text has 27
// characters, so its error is at column 28, just past the end. In secondLine the key fills columns
// 2 to 9, so the value found in place of the colon starts at 11. The version's value stands at
// column 12, after the 11 characters before it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadConsentFileTest,
    ::testing::Values(BadFileCase{"empty", "", "line 1, column 1: expected '{'"},
                      BadFileCase{"truncated", "{\"version\":1,\"choice\":\"cons",
                                  "line 1, column 28: a string is not closed"},
                      BadFileCase{"secondLine", "{\"version\":1,\n \"choice\" \"consented\"}",
                                  "line 2, column 11: expected ':'"},
                      BadFileCase{"wrongVersion", "{\"version\":7,\"choice\":\"consented\"}",
                                  "line 1, column 12: \"version\" must be 1"},
                      BadFileCase{"unknownChoice", "{\"version\":1,\"choice\":\"maybe\"}",
                                  "\"choice\" must be \"consented\" or \"declined\""},
                      BadFileCase{"noChoice", "{\"version\":1}", "it has no \"choice\""},
                      BadFileCase{"notJson", "consented", "expected '{'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConsentTest, AFolderWhereTheFileShouldBeIsMovedAsideToo) {
  // A folder cannot be read or overwritten as a file, so it needs the same move aside. The file
  // inside shows that the folder is moved whole and not deleted.
  std::filesystem::create_directory(file());
  writeFile(file() / "keep.txt", "mine");
  start();
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_NE(errorLines()[0].find("it is a folder"), std::string::npos);
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0] / "keep.txt"), "mine");
  EXPECT_FALSE(gather().error.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(file()));
}

TEST_F(ConsentTest, UnknownKeysAreIgnoredForLaterVersionsOfTheFile) {
  // The extra key is skipped, and the answer time is not a date at all, yet the choice is still
  // read without an error.
  writeFile(file(), "{\"version\":1,\"choice\":\"declined\",\"answeredAt\":\"x\",\"region\":\"EEA\"}");
  start();
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(consent().choice(), ConsentChoice::Declined);
}

}  // namespace
}  // namespace fw::test
