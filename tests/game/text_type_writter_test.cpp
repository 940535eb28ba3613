/*
 * Types text into a label by running whole frames of a runtime and comparing what the label shows.
 * The fixture builds an object with a label and a typer, hands it to the runtime and keeps a
 * pointer to the result. Tests then feed frame times and look at the shown prefix and the time
 * carried over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"
#include "game/level/text_type_writter.hpp"

namespace fareway::test {
namespace {

class Typing : public ::testing::Test {
 public:
  TextTypeWritter& typer(const std::string& text, float interval) {
    auto tree = std::make_unique<fw::GameObject>("Instruction");
    tree->addComponent<fw::Text>("scene text");
    auto& t = tree->addComponent<TextTypeWritter>();
    // Text and interval are set before the object enters the runtime, so they are in place for its
    // first frame.
    t.m_text = text;
    t.m_characterInterval = interval;
    label = &runtime.instantiate(std::move(tree));
    return *label->getComponent<TextTypeWritter>();
  }
  std::string shown() const { return label->getComponent<fw::Text>()->text(); }
  void frame(double dt) { runtime.frame(dt); }

  fw::Runtime runtime;
  // Not owned, and null until typer has run, so shown must not be called before it.
  fw::GameObject* label = nullptr;
};

TEST_F(Typing, PublishesItselfAndFindsTheLabelOnItsObjectWhenItWakes) {
  auto& t = typer("abc", 0.05f);
  EXPECT_EQ(TextTypeWritter::Instance.get(), &t);
}

struct StepCase {
  std::string name;
  float interval;
  std::vector<double> frames;  // seconds of each frame
  std::string shown;
  float carry;  // seconds left over
};

class TypingStep : public Typing, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TypingStep, AddsOneCharacterPerIntervalAndCarriesTheRest) {
  const StepCase& c = GetParam();
  auto& t = typer(" Drive to the stop", c.interval);
  for (double dt : c.frames) frame(dt);
  EXPECT_EQ(shown(), c.shown);
  EXPECT_EQ(t.partialText(), c.shown);
  EXPECT_NEAR(t.cumulativeDeltaTime(), c.carry, 1e-5f);
}

// Each character takes one interval off the gathered time: 0.12 s at 0.05 s gives two and leaves
// 0.02 s. An interval of -1 adds a second for each of the 18 characters, hence the carry of 18 and
// a sixtieth. In the last row 18 characters use 9 of 10 s, and the next frame's second joins the
// one left.
INSTANTIATE_TEST_SUITE_P(
    Table, TypingStep,
    ::testing::Values(StepCase{"LongFrameAddsTwo", 0.05f, {0.12}, " D", 0.02f},
                      StepCase{"ShortFrameAddsNone", 0.05f, {0.03}, "", 0.03f},
                      StepCase{"CarryCompletesTheNextCharacter", 0.05f, {0.03, 0.03}, " ", 0.01f},
                      StepCase{"ExactIntervalAddsOne", 0.25f, {0.25}, " ", 0.0f},
                      StepCase{"ZeroIntervalShowsAllAtOnce", 0.0f, {1.0 / 60.0}, " Drive to the stop", 1.0f / 60.0f},
                      StepCase{"NegativeIntervalShowsAllAtOnce", -1.0f, {1.0 / 60.0}, " Drive to the stop",
                               1.0f / 60.0f + 18.0f},
                      StepCase{"TimeGathersOnceTheTextIsComplete", 0.5f, {10.0, 1.0}, " Drive to the stop", 2.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(Typing, StandsStillWhileTheTimeScaleIsZero) {
  typer("abc", 0.05f);
  runtime.time().setTimeScale(0.0);
  frame(1.0);
  EXPECT_EQ(shown(), "");
  runtime.time().setTimeScale(1.0);
  frame(0.12);
  EXPECT_EQ(shown(), "ab");
}

TEST_F(Typing, ATextReplacedWhileTypingIsTypedAgainFromItsStart) {
  auto& t = typer("abcdef", 0.1f);
  // Three characters use 0.3 s and leave 0.05 s. The next 0.1 s makes 0.15 s, enough for one
  // character of the new text.
  frame(0.35);
  ASSERT_EQ(shown(), "abc");
  t.m_text = "xyz";
  frame(0.1);
  EXPECT_EQ(shown(), "x") << "not the old text's prefix followed by the new text";
}

TEST_F(Typing, ALongerTextThatKeepsTheTypedPrefixCarriesOn) {
  auto& t = typer("abc", 0.1f);
  frame(0.25);
  ASSERT_EQ(shown(), "ab");
  t.m_text = "abcdef";
  frame(0.2);
  EXPECT_EQ(shown(), "abcd");
}

}  // namespace
}  // namespace fareway::test
