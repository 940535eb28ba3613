/*
 * Presses are sent into small UI trees, and the tests check which button's click runs. A press
 * goes one of two ways: reported to the runtime's input and delivered by position in the next
 * frame, or handed straight to a button with pressButton, which ignores position but not the
 * button's state. The fixture's buttons say their own name to the recorder, so its list shows who
 * was hit and in what order. Reported presses need a frame to run before the recorder is read.
 */
#include <functional>

#include "ui_fixture.hpp"

namespace fw::test {
namespace {

// Declared ahead because the two types need each other: a case holds a function that takes the
// fixture, and the fixture takes the case as its parameter type.
class Dispatch;

// Buttons are laid out in reference pixels from the top left of the screen.
struct DispatchCase {
  const char* name;
  // Runs inside the test body, since the canvases and buttons can be made only in a fixture that
  // is already built.
  std::function<void(Dispatch&)> build;
  Vec2 press;             // screen pixels on the reference-size screen
  const char* expected;   // the button whose click runs, "" for none
};

class Dispatch : public UiFixture, public ::testing::WithParamInterface<DispatchCase> {};

// Each case is checked twice, by asking hitTest and by a real press through the input. The two
// must agree, or the button found would not be the one that is called.
TEST_P(Dispatch, APressReachesTheTopmostButtonThatTakesIt) {
  const DispatchCase& c = GetParam();
  c.build(*this);
  // An empty name means that no call at all may be recorded, so it becomes an empty list and not a
  // "Say:" with nothing after it.
  const std::vector<std::string> expected =
      std::string(c.expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string("Say:") + c.expected};

  Selectable* hit = ui.hitTest(c.press);
  EXPECT_EQ(hit != nullptr ? hit->gameObject().name() : std::string(), c.expected);

  runtime.input().reportPointerPress(c.press);
  frames(1);
  EXPECT_EQ(recorder->calls, expected);
}

// Under covers 100 to 300 on both axes and Over 150 to 350, so they share 150 to 300. A press at
// (200, 200) is on both, one at (120, 120) on Under alone, and (350, 350) lies exactly on Over's
// far corner, which no longer counts as inside.
void overlapping(Dispatch& f) {
  GameObject& root = f.canvas("Canvas");
  f.button(root, "Under", {100, 100}, {200, 200});
  f.button(root, "Over", {150, 150}, {200, 200});  // later sibling: drawn over Under
}

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        DispatchCase{"laterSiblingIsOnTop", overlapping, {200, 200}, "Over"},
        DispatchCase{"onlyTheLowerOneThere", overlapping, {120, 120}, "Under"},
        DispatchCase{"outsideEveryButton", overlapping, {50, 50}, ""},
        DispatchCase{"rightAndBottomEdgesAreOutside", overlapping, {350, 350}, ""},
        DispatchCase{"childIsOverItsParent",
                     [](Dispatch& f) {
                       GameObject& root = f.canvas("Canvas");
                       Button& parent = f.button(root, "Parent", {0, 0}, {400, 400});
                       // The point (30, 30) lies in both rectangles, and the child wins although
                       // the parent is a button too.
                       f.button(parent.gameObject(), "Child", {10, 10}, {50, 50});
                     },
                     {30, 30}, "Child"},
        DispatchCase{"notInteractableLetsThePressThrough",
                     [](Dispatch& f) {
                       overlapping(f);
                       // A button that refuses the press does not swallow it: the search goes on
                       // to the one below. An Image above a button behaves differently, as the
                       // panel case further down shows.
                       f.runtime.findActive("Over")->getComponent<Button>()->interactable = false;
                     },
                     {200, 200}, "Under"},
        DispatchCase{"inactiveIsNotThere",
                     [](Dispatch& f) {
                       overlapping(f);
                       f.runtime.findActive("Over")->setActive(false);
                     },
                     {200, 200}, "Under"},
        DispatchCase{"inactiveParentHidesTheButton",
                     [](Dispatch& f) {
                       GameObject& root = f.canvas("Canvas");
                       GameObject& panel = root.createChild("Panel");
                       f.button(panel, "Inside", {0, 0}, {300, 300});
                       panel.setActive(false);
                     },
                     {100, 100}, ""},
        DispatchCase{"disabledButtonComponentLetsThePressThrough",
                     [](Dispatch& f) {
                       overlapping(f);
                       f.runtime.findActive("Over")->getComponent<Button>()->setEnabled(false);
                     },
                     {200, 200}, "Under"},
        DispatchCase{"higherSortOrderWinsOverLaterCanvas",
                     [](Dispatch& f) {
                       // Made first on purpose. By hierarchy alone the later Back canvas would
                       // win, so the expected name shows that sort order is compared before
                       // position in the hierarchy.
                       GameObject& front = f.canvas("Front", 5);
                       GameObject& back = f.canvas("Back", 0);  // later in the hierarchy, lower order
                       f.button(front, "FrontButton", {0, 0}, {300, 300});
                       f.button(back, "BackButton", {0, 0}, {300, 300});
                     },
                     {100, 100}, "FrontButton"},
        DispatchCase{"equalSortOrderLaterCanvasWins",
                     [](Dispatch& f) {
                       GameObject& first = f.canvas("First", 2);
                       GameObject& second = f.canvas("Second", 2);
                       // The buttons are made in the opposite order to their canvases, so a result
                       // that followed the order of button creation would give FirstButton and
                       // fail.
                       f.button(second, "SecondButton", {0, 0}, {300, 300});
                       f.button(first, "FirstButton", {0, 0}, {300, 300});
                     },
                     {100, 100}, "SecondButton"},
        DispatchCase{"panelBackgroundAboveShieldsTheButton",
                     [](Dispatch& f) {
                       GameObject& root = f.canvas("Canvas");
                       f.button(root, "Hud", {0, 0}, {300, 300});
                       // The panel is a later sibling stretched over the whole canvas. It has no
                       // button, yet its half-transparent Image takes the press, so Hud is not
                       // called and nothing else is either.
                       GameObject& panel = root.createChild("Panel");
                       panel.addComponent<RectLayout>().stretch();
                       panel.addComponent<Image>(Color{0, 0, 0, 0.5f});
                     },
                     {100, 100}, ""},
        DispatchCase{"backgroundThatIsNoRaycastTargetDoesNotShield",
                     [](Dispatch& f) {
                       GameObject& root = f.canvas("Canvas");
                       f.button(root, "Hud", {0, 0}, {300, 300});
                       GameObject& panel = root.createChild("Overlay");
                       panel.addComponent<RectLayout>().stretch();
                       panel.addComponent<Image>().raycastTarget = false;
                       panel.addComponent<Text>("Paused");  // labels never shield by default
                     },
                     {100, 100}, "Hud"},
        DispatchCase{"aButtonsOwnLabelAndIconDoNotShieldIt",
                     [](Dispatch& f) {
                       GameObject& root = f.canvas("Canvas");
                       Button& b = f.button(root, "Play", {0, 0}, {300, 300});
                       // The icon fills the button, lies over it and is a raycast target like the
                       // panel's Image above. It does not shield because it is a child of the
                       // button, so the hit counts for Play.
                       GameObject& icon = b.gameObject().createChild("Icon");
                       icon.addComponent<RectLayout>().stretch();
                       icon.addComponent<Image>();
                     },
                     {100, 100}, "Play"},
        DispatchCase{"disabledCanvasTakesNoPress",
                     [](Dispatch& f) {
                       overlapping(f);
                       f.runtime.findActive("Canvas")->getComponent<Canvas>()->setEnabled(false);
                     },
                     {200, 200}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class Pointer : public UiFixture {};

// The screen is half the reference size of 1920 by 1080, so the button's 1720 to 1920 by 880 to
// 1080 becomes 860 to 960 by 440 to 540. (870, 450) is just inside and (850, 430) just outside.
TEST_F(Pointer, PressesAreScaledWithTheScreen) {
  ui.setScreenSize(960, 540);
  GameObject& root = canvas("Canvas");
  button(root, "Corner", {1720, 880}, {200, 200});  // bottom-right corner in reference pixels
  EXPECT_EQ(ui.hitTest({870, 450}), root.find("Corner")->getComponent<Button>());
  EXPECT_EQ(ui.hitTest({850, 430}), nullptr);
}

TEST_F(Pointer, EachPressOfAFrameSeesWhatTheOnesBeforeLeft) {
  GameObject& root = canvas("Canvas");
  Button& over = button(root, "Over", {0, 0}, {300, 300});
  button(root, "Under", {0, 0}, {300, 300});
  // Under is later, so on top; its click hides it.
  root.find("Under")->getComponent<Button>()->clicked.subscribe([&] { root.find("Under")->setActive(false); });
  (void)over;
  // Both presses wait in the same frame. The first hits Under, whose click hides it, and the
  // second must then find Over. If both were aimed before either was delivered, Under would be
  // called twice.
  runtime.input().reportPointerPress({10, 10});
  runtime.input().reportPointerPress({10, 10});
  frames(1);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say:Under", "Say:Over"}));
  frames(1);
  EXPECT_EQ(recorder->calls.size(), 2u) << "presses are delivered once";
}

TEST_F(Pointer, PressesRunBeforeUpdate) {
  struct Watcher : Behaviour {
    FW_COMPONENT(Watcher)
   public:
    // Points at the recorder's own list, so that clicks and updates land in one sequence and their
    // order can be compared.
    std::vector<std::string>* calls = nullptr;
    void Update() override { calls->push_back("Update"); }
  };
  GameObject& root = canvas("Canvas");
  button(root, "B", {0, 0}, {100, 100});
  root.addComponent<Watcher>().calls = &recorder->calls;
  // The first frame leaves an "Update" entry of its own; it is cleared so that only the frame with
  // the press is compared.
  frames(1);
  recorder->calls.clear();
  runtime.input().reportPointerPress({10, 10});
  frames(1);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say:B", "Update"}));
}

struct PressCase {
  const char* name;
  std::function<void(Button&)> change;
  // Stands for two results that must agree: what pressButton returns and whether the button's
  // bound call ran.
  bool calls;
};

class PressButton : public UiFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressButton, WorksAsAPointerWould) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = root.createChild("Panel");
  Button& b = button(panel, "Target", {0, 0}, {10, 10});
  // Covered by another button and far from any pointer: pressButton does not care.
  button(root, "Cover", {0, 0}, {10, 10});
  // Applied after the tree is complete, so a case may also reach the button's parent, as
  // "inactiveParent" does with Panel.
  GetParam().change(b);

  EXPECT_EQ(ui.pressButton(b), GetParam().calls);
  EXPECT_EQ(recorder->calls.size(), GetParam().calls ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PressButton,
    ::testing::Values(PressCase{"interactable", [](Button&) {}, true},
                      PressCase{"notInteractable", [](Button& b) { b.interactable = false; }, false},
                      PressCase{"inactiveObject", [](Button& b) { b.gameObject().setActive(false); }, false},
                      PressCase{"inactiveParent", [](Button& b) { b.gameObject().parent()->setActive(false); }, false},
                      PressCase{"disabled", [](Button& b) { b.setEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, PressedTintShowsBrieflyAndDisabledTintWins) {
  GameObject& root = canvas("Canvas");
  Button& b = button(root, "B", {0, 0}, {100, 100});
  // Lets a frame pass so that the normal colour is read from a button that is already running,
  // before any press.
  frames(1);
  EXPECT_EQ(b.tint(), b.normalColor);
  ui.pressButton(b);
  EXPECT_TRUE(b.pressedVisual());
  EXPECT_EQ(b.tint(), b.pressedColor);
  frames(12);  // 0.2 s
  EXPECT_FALSE(b.pressedVisual());
  // The pressed look is over by now, so the disabled colour is read with no press in play.
  b.interactable = false;
  EXPECT_EQ(b.tint(), b.disabledColor);
}

}  // namespace
}  // namespace fw::test
