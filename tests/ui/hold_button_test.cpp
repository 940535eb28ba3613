/*
 * Drives a hold control and a slider with raw pointer reports and checks what they call and show.
 * Reports go into the runtime's input, a frame lets the UI act on them, and the pedal's listeners
 * write to the fixture's recorder. Its log is not emptied between steps, so an expectation lists
 * the calls since the test began, and an extra call fails it just as a missing one does. The
 * tables cover touch sequences and the ways a held control can stop taking pointers; the single
 * tests cover presses from code, tint, focus loss and which control owns a pointer.
 */
#include "engine/ui/hold_button.hpp"

#include <functional>

#include "ui_fixture.hpp"

namespace fw::test {
namespace {

// What a backend reports before a frame: a pointer's down, move or up.
struct Touch {
  char what;  // 'd' down, 'm' move, 'u' up
  PointerId pointer;
  Vec2 at;
};

// A pedal at 100..300 x 100..300 on the reference-size screen, whose down and
// up the recorder writes down, and a push button beside it.
class Pedal : public UiFixture {
 public:
  static constexpr Vec2 kOn{200, 200};
  static constexpr Vec2 kOff{600, 200};  // on the button beside it
  // Right of the button's 500..700 and below the 300 where both controls end, so it hits neither.
  static constexpr Vec2 kNowhere{1000, 900};

  Pedal() {
    root = &canvas("Canvas");
    GameObject& o = root->createChild("Pedal");
    // Anchors and pivot at the top left, then size, then offset: 200 wide from 100 gives the
    // 100..300 on both axes.
    o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(200.0f), Vec2(100.0f));
    o.addComponent<Image>();
    pedal = &o.addComponent<HoldButton>();
    pedal->onPointerDown.add(*recorder, "Say", "down");
    pedal->onPointerUp.add(*recorder, "Say", "up");
    button(*root, "Beside", {500, 100}, {200, 200});
  }

  // Reports the touches in list order and runs a single frame after the last, so a down and an up
  // in one list both fall between two frames. An empty list just lets a frame pass.
  void send(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
      if (t.what == 'd') runtime.input().reportPointerDown(t.pointer, t.at);
      if (t.what == 'm') runtime.input().reportPointerMove(t.pointer, t.at);
      if (t.what == 'u') runtime.input().reportPointerUp(t.pointer, t.at);
    }
    frames(1);
  }

  GameObject* root = nullptr;
  HoldButton* pedal = nullptr;
};

using SaidCalls = std::vector<std::string>;

// Puts an object away when called, as the game's panel switches do.
class Hider : public Behaviour {
  FW_COMPONENT(Hider)

 public:
  Ref<GameObject> target;
  void Hide() { target->setActive(false); }
  void reflect(Reflection& r) override { r.operation("Hide", &Hider::Hide); }
};

// Per frame: what touches the screen before it, and every call made up to its end.
struct HoldStep {
  std::vector<Touch> touches;
  // The whole log since the first step, not this frame's share of it.
  SaidCalls calls;
};
struct HoldCase {
  const char* name;
  std::vector<HoldStep> steps;
};

class Holding : public Pedal, public ::testing::WithParamInterface<HoldCase> {};

// Steps run on one pedal in order, so each depends on the hold the earlier ones left behind. The
// trace counts frames from 1 to name the failing step.
TEST_P(Holding, TheDownOnItHoldsItUntilThatPointerLeavesTheScreen) {
  int frame = 0;
  for (const HoldStep& step : GetParam().steps) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    send(step.touches);
    EXPECT_EQ(recorder->calls, step.calls);
  }
}

const SaidCalls kHeld{"Say:down"};
const SaidCalls kLetGo{"Say:down", "Say:up"};

// With two pointers the log stays at one down through the second down and the first up; the up is
// written when pointer 2 leaves as well. Where another pointer taps the button beside it,
// "Say:Beside" lands between the pedal's down and up, which shows that the hold went on meanwhile.
INSTANTIATE_TEST_SUITE_P(
    Table, Holding,
    ::testing::Values(
        HoldCase{"downAndUpOnIt", {{{{'d', 1, Pedal::kOn}}, kHeld}, {{}, kHeld}, {{{'u', 1, Pedal::kOn}}, kLetGo}}},
        HoldCase{"upAfterSlidingOffItStillLetsGo",
                 {{{{'d', 1, Pedal::kOn}}, kHeld},
                  {{{'m', 1, Pedal::kNowhere}}, kHeld},
                  {{{'u', 1, Pedal::kNowhere}}, kLetGo}}},
        HoldCase{"upOnAnotherControlLetsGoAndPressesNothing",
                 {{{{'d', 1, Pedal::kOn}}, kHeld}, {{{'m', 1, Pedal::kOff}, {'u', 1, Pedal::kOff}}, kLetGo}}},
        HoldCase{"downBesideItAndSlidingOnDoesNotHold",
                 {{{{'d', 1, Pedal::kNowhere}}, {}}, {{{'m', 1, Pedal::kOn}}, {}}, {{{'u', 1, Pedal::kOn}}, {}}}},
        HoldCase{"aTapBetweenTwoFramesIsADownAndAnUp", {{{{'d', 1, Pedal::kOn}, {'u', 1, Pedal::kOn}}, kLetGo}}},
        HoldCase{"twoPointersHoldItUntilTheLastLeaves",
                 {{{{'d', 1, Pedal::kOn}}, kHeld},
                  {{{'d', 2, Pedal::kOn}}, kHeld},
                  {{{'u', 1, Pedal::kOn}}, kHeld},
                  {{{'u', 2, Pedal::kOn}}, kLetGo}}},
        HoldCase{"anotherPointerPressingElsewhereLeavesItHeld",
                 {{{{'d', 1, Pedal::kOn}}, kHeld},
                  {{{'d', 2, Pedal::kOff}, {'u', 2, Pedal::kOff}}, {"Say:down", "Say:Beside"}},
                  {{{'u', 1, Pedal::kOn}}, {"Say:down", "Say:Beside", "Say:up"}}}},
        HoldCase{"heldAgainAfterLettingGo",
                 {{{{'d', 1, Pedal::kOn}, {'u', 1, Pedal::kOn}}, kLetGo},
                  {{{'d', 1, Pedal::kOn}}, {"Say:down", "Say:up", "Say:down"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever makes the pedal stop taking pointers while it is held lets go of it
// (once), and the finger that still holds it afterwards does nothing more.
struct PedalStopCase {
  const char* name;
  std::function<void(HoldButton&)> stop;
  // Null where nothing is left to restore, as after a destroy.
  std::function<void(HoldButton&)> restore;  // while the finger is still down
};

class StopsTakingPointers : public Pedal, public ::testing::WithParamInterface<PedalStopCase> {};

// Holds the pedal, stops it, restores it with the finger still down, then moves and lifts that
// finger. A pointer still tied to the pedal would write a second up at the end.
TEST_P(StopsTakingPointers, WhileHeldLetsGoAtOnce) {
  send({{'d', 1, kOn}});
  ASSERT_EQ(recorder->calls, kHeld);
  // The destroyed row ends the button's life during the next frame, so from there on the test goes
  // through this Ref, which then tests false, and not through the raw pointer.
  const Ref<HoldButton> kept(pedal);
  GetParam().stop(*pedal);
  frames(1);
  EXPECT_EQ(recorder->calls, kLetGo);
  if (kept) {
    EXPECT_FALSE(kept->held());
  }
  // Rows without a restore must skip this, since the Ref may be empty by now.
  if (GetParam().restore) GetParam().restore(*kept);
  send({{'m', 1, {210, 210}}});
  send({{'u', 1, kOn}});
  EXPECT_EQ(recorder->calls, kLetGo) << "the finger that held it lets go of nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopsTakingPointers,
    ::testing::Values(
        PedalStopCase{"madeNotInteractable", [](HoldButton& p) { p.interactable = false; },
                      [](HoldButton& p) { p.interactable = true; }},
        PedalStopCase{"disabled", [](HoldButton& p) { p.setEnabled(false); },
                      [](HoldButton& p) { p.setEnabled(true); }},
        PedalStopCase{"deactivated", [](HoldButton& p) { p.gameObject().setActive(false); },
                      [](HoldButton& p) { p.gameObject().setActive(true); }},
        PedalStopCase{"itsPanelDeactivated", [](HoldButton& p) { p.gameObject().parent()->setActive(false); },
                      [](HoldButton& p) { p.gameObject().parent()->setActive(true); }},
        PedalStopCase{"destroyed", [](HoldButton& p) { p.runtime().destroy(p.gameObject()); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs between the disabling and the check, so the up has to be called from within
// setEnabled itself.
TEST_F(Pedal, DisablingLetsGoBeforeTheNextScriptRuns) {
  send({{'d', 1, kOn}});
  pedal->setEnabled(false);
  EXPECT_EQ(recorder->calls, kLetGo) << "within the same frame, not at the next input phase";
}

TEST_F(Pedal, ADownThatPutsThePedalAwayLetsGoOfItOnce) {
  // The hider sits on the canvas and not on the pedal, so it stays active when it puts the pedal
  // away.
  Hider& hider = root->addComponent<Hider>();
  hider.target = &pedal->gameObject();
  // Added after the recorder's own listener. The pedal goes away while its down is still being
  // called, and the log must still read down, then up.
  pedal->onPointerDown.add(hider, "Hide");
  send({{'d', 1, kOn}});
  EXPECT_EQ(recorder->calls, kLetGo);
  EXPECT_FALSE(pedal->held());
  // The finger outlives the hold; lifting it must not write a second up.
  send({{'u', 1, kOn}});
  EXPECT_EQ(recorder->calls, kLetGo);
}

TEST_F(Pedal, APressIsHeldAndLetGoAtOnceWhereverThePedalIs) {
  button(*root, "Cover", {100, 100}, {200, 200});  // over the pedal: a press does not care
  // Checked with no frame in between: a press from code makes both calls before it returns, and
  // leaves nothing held.
  EXPECT_TRUE(ui.pressButton(*pedal));
  EXPECT_EQ(recorder->calls, kLetGo);
  EXPECT_FALSE(pedal->held());
  pedal->interactable = false;
  // A refused press returns false and adds nothing to the log.
  EXPECT_FALSE(ui.pressButton(*pedal));
  EXPECT_EQ(recorder->calls, kLetGo);
}

// A press from code on a held pedal reports success but makes no calls: the finger's hold already
// stands for the down, and an up now would end it too early.
TEST_F(Pedal, APressWhileAFingerHoldsItLeavesItHeld) {
  send({{'d', 1, kOn}});
  EXPECT_TRUE(pedal->press());
  EXPECT_TRUE(pedal->held());
  EXPECT_EQ(recorder->calls, kHeld);
}

TEST_F(Pedal, ShowsPressedForAsLongAsItIsHeld) {
  send({{'d', 1, kOn}});
  frames(30);  // half a second, well past a press's brief tint
  EXPECT_TRUE(pedal->held());
  EXPECT_EQ(pedal->tint(), pedal->pressedColor);
  send({{'u', 1, kOn}});
  // At 60 frames a second this is 0.2 seconds, by which time the tint must be back to normal.
  frames(12);
  EXPECT_EQ(pedal->tint(), pedal->normalColor);
}

TEST_F(Pedal, FocusLossLetsGoOfAHeldPedal) {
  send({{'d', Input::kMouse, kOn}});
  // Stands in for the up that does not arrive once the window has lost the focus; no pointer up is
  // reported here.
  runtime.input().releaseAll();
  frames(1);
  EXPECT_EQ(recorder->calls, kLetGo);
}

TEST_F(Pedal, TheControlThatTookTheDownKeepsThePointer) {
  send({{'d', 4, kOn}});
  EXPECT_EQ(ui.holderOf(4), pedal);
  EXPECT_EQ(ui.holderOf(5), nullptr);
  // Lifted where there is no control, so the pointer must be freed by its id and not by what lies
  // under it.
  send({{'u', 4, kNowhere}});
  EXPECT_EQ(ui.holderOf(4), nullptr);
}

// A slider follows the pointer that came down on it while it is dragged.
TEST_F(UiFixture, ASliderFollowsItsDragUntilThePointerLeaves) {
  GameObject& root = canvas("Canvas");
  GameObject& o = root.createChild("Volume");
  // The track runs from x 100 to 500, so the value is (x - 100) / 400: 200 gives 0.25 and 400
  // gives 0.75.
  o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(400.0f, 40.0f), Vec2(100.0f, 100.0f));
  Slider& s = o.addComponent<Slider>();
  runtime.input().reportPointerDown(1, {200, 120});  // a quarter of the way
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 0.25f);
  EXPECT_TRUE(s.held());
  runtime.input().reportPointerMove(1, {400, 700});  // three quarters across, far below it
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  // Past the right end the formula would give 2, which is held to 1.
  runtime.input().reportPointerMove(1, {900, 120});
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  runtime.input().reportPointerUp(1, {900, 120});
  runtime.input().reportPointerDown(2, {1000, 700});  // nowhere near
  // Pointer 2 crosses the track at what would be 0.125, but it came down elsewhere, so the value
  // stays at 1.
  runtime.input().reportPointerMove(2, {150, 120});
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  EXPECT_FALSE(s.held());
}

}  // namespace
}  // namespace fw::test
