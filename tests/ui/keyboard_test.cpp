// Keys on the screen-space UI: shortcut keys, and the focus that the arrow
// keys and Tab move on a canvas that takes keyboard navigation.
#include "ui_fixture.hpp"

namespace fw::test {
namespace {

class Keyboard : public UiFixture {
 protected:
  void tap(const char* key) {
    runtime.input().reportKeyDown(key);
    frames(1);
    runtime.input().reportKeyUp(key);
    frames(1);
  }
  std::string focus() const { return ui.focused() != nullptr ? ui.focused()->gameObject().name() : ""; }
  // A tap on nothing ends the keyboard's focus.
  void dropFocus() {
    runtime.input().reportPointerDown(1, {10.0f, 1070.0f});
    frames(1);
    runtime.input().reportPointerUp(1, {10.0f, 1070.0f});
    frames(1);
    ASSERT_EQ(focus(), "");
  }
  std::vector<std::string> take() { return std::exchange(recorder->calls, {}); }

  // A menu of five buttons on a navigable canvas, on the 1920 x 1080 screen:
  //   Top (860..1060 x 100..200)
  //   Left (500..700)  Middle (860..1060)  Right (1220..1420), all 490..590
  //   Bottom (860..1060 x 900..1000)
  GameObject& menu() {
    GameObject& root = canvas("Menu");
    root.getComponent<Canvas>()->keyboardNavigation = true;
    button(root, "Top", {860, 100}, {200, 100});
    button(root, "Left", {500, 490}, {200, 100});
    button(root, "Middle", {860, 490}, {200, 100});
    button(root, "Right", {1220, 490}, {200, 100});
    button(root, "Bottom", {860, 900}, {200, 100});
    return root;
  }
};

TEST_F(Keyboard, AShortcutKeyPressesTheControlAndOnlyTheTopmostThatListsIt) {
  GameObject& root = canvas("Hud");
  Button& pause = button(root, "Pause", {1700, 20}, {110, 110});
  pause.shortcutKeys = {"escape", "p"};
  Button& horn = button(root, "Horn", {100, 900}, {150, 110});
  horn.shortcutKeys = {"h"};
  tap("escape");
  tap("p");
  tap("h");
  tap("x");
  EXPECT_EQ(take(), (std::vector<std::string>{"Say:Pause", "Say:Pause", "Say:Horn"}));

  // A panel over the pause button: Escape goes to the panel's own button, not through it.
  GameObject& panel = root.createChild("Panel");
  panel.addComponent<RectLayout>().stretch();
  panel.addComponent<Image>();
  Button& resume = button(panel, "Resume", {800, 500}, {240, 100});
  resume.shortcutKeys = {"escape"};
  tap("escape");
  tap("h");
  EXPECT_EQ(take(), std::vector<std::string>{"Say:Resume"}) << "the horn is behind the panel too";

  // Not interactable, or hidden: the key does nothing.
  resume.interactable = false;
  tap("escape");
  panel.setActive(false);
  pause.gameObject().setActive(false);
  tap("escape");
  EXPECT_TRUE(take().empty());
}

TEST_F(Keyboard, TheArrowsMoveTheFocusToTheNearestControlThatWayAndEnterPressesIt) {
  menu();
  EXPECT_EQ(focus(), "");
  tap("right");
  EXPECT_EQ(focus(), "Middle") << "the first key puts the focus nearest the middle and does no more";
  EXPECT_TRUE(take().empty());
  tap("right");
  EXPECT_EQ(focus(), "Right");
  tap("right");
  EXPECT_EQ(focus(), "Right") << "nothing further that way";
  tap("up");
  EXPECT_EQ(focus(), "Top");
  tap("down");
  EXPECT_EQ(focus(), "Middle") << "straight down, not off to a side";
  tap("down");
  EXPECT_EQ(focus(), "Bottom");
  tap("pad-up");
  EXPECT_EQ(focus(), "Middle");
  tap("return");
  tap("space");
  tap("pad-a");
  EXPECT_EQ(take(), (std::vector<std::string>{"Say:Middle", "Say:Middle", "Say:Middle"}));

  // The renderer learns where the focus is from the layers.
  int framed = 0;
  for (const UiLayer& layer : ui.layers()) {
    for (const UiElement& e : layer.elements) {
      if (e.focused) {
        ++framed;
        EXPECT_EQ(e.object->name(), "Middle");
      }
    }
  }
  EXPECT_EQ(framed, 1);
}

TEST_F(Keyboard, AScreensFirstControlTakesTheFocusAndAFirstEnterPressesIt) {
  GameObject& root = menu();
  auto first = [&](const char* name) -> Selectable& { return *root.find(name)->getComponent<Selectable>(); };
  first("Left").firstFocus = true;
  tap("down");
  EXPECT_EQ(focus(), "Left") << "the first control, not the one nearest the middle";
  EXPECT_TRUE(take().empty()) << "an arrow only shows it";

  // Several first controls on show (the levels open): the last in reading order.
  dropFocus();
  first("Bottom").firstFocus = true;
  first("Right").firstFocus = true;
  tap("return");
  EXPECT_EQ(focus(), "Bottom");
  EXPECT_EQ(take(), std::vector<std::string>{"Say:Bottom"}) << "a first Enter presses it";

  // Without one, a first Enter only shows the focus nearest the middle.
  for (const char* name : {"Left", "Bottom", "Right"}) first(name).firstFocus = false;
  dropFocus();
  tap("return");
  EXPECT_EQ(focus(), "Middle");
  EXPECT_TRUE(take().empty());
}

TEST_F(Keyboard, TabGoesInReadingOrderAndShiftTabBack) {
  menu();
  tap("tab");
  ASSERT_EQ(focus(), "Middle");
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    tap("tab");
    order.push_back(focus());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Right", "Bottom", "Top", "Left", "Middle"}));
  runtime.input().reportKeyDown("left shift");
  tap("tab");
  runtime.input().reportKeyUp("left shift");
  frames(1);
  EXPECT_EQ(focus(), "Left");
}

TEST_F(Keyboard, WhenTheFocusedScreenGoesTheFocusMovesToTheNextAndAPointerEndsIt) {
  GameObject& root = menu();
  GameObject& other = root.createChild("OtherScreen");
  other.addComponent<RectLayout>().stretch();
  button(other, "Back", {40, 900}, {260, 100});
  other.setActive(false);
  tap("down");
  tap("down");
  ASSERT_EQ(focus(), "Bottom");
  // Bottom's press opens the other screen, over the first.
  for (const char* name : {"Top", "Left", "Middle", "Right", "Bottom"})
    runtime.findActive(name)->setActive(false);
  other.setActive(true);
  frames(1);
  EXPECT_EQ(focus(), "Back");
  tap("return");
  EXPECT_EQ(take(), std::vector<std::string>{"Say:Back"});

  runtime.input().reportPointerPress({10, 10});
  frames(1);
  EXPECT_EQ(focus(), "");
  // A canvas without keyboard navigation never takes the focus.
  root.getComponent<Canvas>()->keyboardNavigation = false;
  tap("down");
  EXPECT_EQ(focus(), "");
}

TEST_F(Keyboard, LeftAndRightMoveAFocusedSliderAndEnterLeavesIt) {
  GameObject& root = canvas("Settings");
  root.getComponent<Canvas>()->keyboardNavigation = true;
  GameObject& o = root.createChild("Volume");
  o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(700, 60), Vec2(610, 510));
  o.addComponent<Image>();
  Slider& slider = o.addComponent<Slider>();
  slider.setValueWithoutNotify(0.5f);
  button(root, "Back", {860, 900}, {200, 100});
  tap("down");
  ASSERT_EQ(focus(), "Volume");
  tap("right");
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
  tap("left");
  tap("left");
  EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
  tap("return");
  EXPECT_NEAR(slider.value(), 0.4f, 1e-5f) << "Enter does not jump it to the middle";
  tap("down");
  EXPECT_EQ(focus(), "Back");
}

}  // namespace
}  // namespace fw::test
