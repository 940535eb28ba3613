// The menu canvas with the main menu, the settings and the exit confirmation.
#include "content/key_list.hpp"
#include "content/menu/menu_build.hpp"
#include "content/ui_kit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

using namespace ui_kit;

namespace {

// The controller operation that most buttons here call; the string after it tells the operation
// which button was pressed. Both are plain text, so the compiler does not notice a misspelt one.
constexpr const char* kMainOp = "MainMenuSelection";

// The coin total at the top left of a screen; returns its label.
fw::Text& coinCounter(fw::GameObject& screen, std::string name) {
  // The badge needs name before the label below moves it away, so these statements cannot change
  // places.
  fw::Image& badge =
      image(screen, name + "Badge", {{0.0f, 0.0f}, {300.0f, 84.0f}, {40.0f, 20.0f}}, colors::kCard);
  image(badge.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {56.0f, 56.0f}, {16.0f, 0.0f}}, colors::kCoin);
  // Placed from the badge's right edge: 300 - 12 - 210 = 78, which is 6 pixels past the icon's end
  // at 16 + 56 = 72.
  fw::Text& t = label(badge.gameObject(), std::move(name), {{1.0f, 0.5f}, {210.0f, 70.0f}, {-12.0f, 0.0f}},
                      "  0", 44.0f, colors::kCoin);
  t.alignment = fw::TextAnchor::MiddleLeft;
  return t;
}

// A slider from 0 to 1 that calls the named operation on target when its value changes. The track
// image and the slider sit on the same object.
fw::Slider& volumeSlider(fw::GameObject& parent, std::string name, const Place& place, fw::Component& target,
                         std::string operation) {
  fw::GameObject& o = box(parent, std::move(name), place);
  o.addComponent<fw::Image>(colors::kQuiet);
  fw::Slider& s = o.addComponent<fw::Slider>();
  s.minValue = 0.0f;
  s.maxValue = 1.0f;
  // Set before the listener is added, so giving the slider its first value cannot call the target
  // while the scene is still being built.
  s.setValue(1.0f);
  s.onValueChanged.add(target, std::move(operation));
  return s;
}

void buildMainMenu(MenuBuild& build, fw::GameObject& canvas) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(canvas, "MainMenuPanel", {0.0f, 0.0f, 0.0f, 0.0f}, true);
  // The panel is fully transparent, yet as a raycast target it would still catch presses over its
  // whole area.
  screen.getComponent<fw::Image>()->raycastTarget = false;
  c.mainMenuPanel = screen;
  c.MainCoins = coinCounter(screen, "MainCoins");

  // In portrait the title sits under the coins and the exit button, and the
  // four small buttons of the bottom row make two rows of two.
  inPortrait(label(screen, "Title", {{0.5f, 0.0f}, {1200.0f, 160.0f}, {0.0f, 40.0f}}, "FAREWAY", 130.0f,
                   colors::kCoin),
             {{0.5f, 0.0f}, {1000.0f, 160.0f}, {0.0f, 160.0f}});
  // In portrait it starts exactly where the title's box ends, at 160 + 160 = 320. In landscape the
  // two boxes overlap by 35 pixels: the title's ends at 40 + 160 = 200 and this one starts at 165.
  inPortrait(label(screen, "Subtitle", {{0.5f, 0.0f}, {1200.0f, 60.0f}, {0.0f, 165.0f}},
                   "Pick them up. Drive them home.", 40.0f),
             {{0.5f, 0.0f}, {1000.0f, 60.0f}, {0.0f, 320.0f}});
  fw::Button& play = button(screen, "PlayButton", {{0.5f, 1.0f}, {460.0f, 140.0f}, {0.0f, -250.0f}}, "PLAY",
                            c, kMainOp, "play");
  play.firstFocus = true;
  // The upper of the two portrait rows reaches 160 + 100 = 260 pixels up from the bottom edge, so
  // the landscape height of 250 would overlap it; 330 leaves 70 pixels free.
  inPortrait(play, {{0.5f, 1.0f}, {460.0f, 140.0f}, {0.0f, -330.0f}});
  // Button sizes for the bottom row: small in landscape, wide in portrait. Offsets count inward
  // from the anchored corner, so in landscape the second button from the left stands at 40 + 300 +
  // 20 = 360, and the right-hand pair mirrors this with negative offsets.
  const fw::Vec2 small{300.0f, 100.0f};
  const fw::Vec2 wide{460.0f, 100.0f};
  inPortrait(button(screen, "SettingsButton", {{0.0f, 1.0f}, small, {40.0f, -40.0f}}, "SETTINGS", c, kMainOp,
                    "setting", colors::kQuiet),
             {{0.0f, 1.0f}, wide, {60.0f, -160.0f}});
  inPortrait(button(screen, "RateUsButton", {{0.0f, 1.0f}, small, {360.0f, -40.0f}}, "RATE US", c, kMainOp,
                    "rateus", colors::kQuiet),
             {{0.0f, 1.0f}, wide, {60.0f, -40.0f}});
  inPortrait(button(screen, "MoreButton", {{1.0f, 1.0f}, small, {-360.0f, -40.0f}}, "MORE GAMES", c, kMainOp,
                    "more", colors::kQuiet),
             {{1.0f, 1.0f}, wide, {-60.0f, -160.0f}});
  inPortrait(button(screen, "PrivacyButton", {{1.0f, 1.0f}, small, {-40.0f, -40.0f}}, "PRIVACY", c, kMainOp,
                    "policy", colors::kQuiet),
             {{1.0f, 1.0f}, wide, {-60.0f, -40.0f}});
  button(screen, "ExitButton", {{1.0f, 0.0f}, {110.0f, 110.0f}, {-40.0f, 20.0f}}, "X", c, kMainOp, "exit",
         colors::kStop);
}

// Gives what was just made its place on a portrait screen. The settings card
// has the settings on the left and the key list on the right in landscape,
// one column in portrait.
template <class T>
T& at(T& made, const Place& portrait) {
  // The type of made is kept, so the caller still gets a Text or a Button back and can go on to
  // set its fields in the same expression, as caption does with alignment.
  inPortrait(made, portrait);
  return made;
}

// Everything but the notice is a child of the card, so the positions are measured from the card's
// edges and move with it. Each control has two places, one per orientation, and a change to one
// layout needs a matching look at the other.
void buildSettings(MenuBuild& build, fw::GameObject& canvas) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(canvas, "SettingPanel", colors::kPanel, false);
  c.settingPanel = screen;
  fw::Image& card = at(image(screen, "Card", {{0.5f, 0.5f}, {1760.0f, 820.0f}, {0.0f, 20.0f}}, colors::kCard),
                       {{0.5f, 0.5f}, {1000.0f, 1720.0f}, {0.0f, 0.0f}});
  fw::GameObject& o = card.gameObject();
  label(o, "Title", {{0.5f, 0.0f}, {800.0f, 90.0f}, {0.0f, 30.0f}}, "SETTINGS", 70.0f);

  // In landscape the caption stands left of its control, ending at 60 + 300 = 360 where controls
  // start at 400. In portrait it stands above: Music takes 140 to 210 and its slider starts at
  // 210.
  const auto caption = [&](std::string name, std::string text, float y, float portraitY) {
    at(label(o, std::move(name), {{0.0f, 0.0f}, {300.0f, 70.0f}, {60.0f, y}}, std::move(text), 44.0f),
       {{0.0f, 0.0f}, {880.0f, 70.0f}, {60.0f, portraitY}})
        .alignment = fw::TextAnchor::MiddleLeft;
  };
  // In landscape the two heights are chosen so that caption and control share a middle line: 135 +
  // 70 / 2 = 170 and 140 + 60 / 2 = 170. The rows below follow the same rule.
  caption("MusicLabel", "Music", 135.0f, 140.0f);
  at(volumeSlider(o, "MusicSlider", {{0.0f, 0.0f}, {700.0f, 60.0f}, {400.0f, 140.0f}}, c, "updatevolume"),
     {{0.0f, 0.0f}, {880.0f, 60.0f}, {60.0f, 210.0f}});
  caption("SoundLabel", "Sound", 215.0f, 290.0f);
  at(volumeSlider(o, "SoundSlider", {{0.0f, 0.0f}, {700.0f, 60.0f}, {400.0f, 220.0f}}, c,
                  "updateAudioListner"),
     {{0.0f, 0.0f}, {880.0f, 60.0f}, {60.0f, 360.0f}});

  caption("ControlLabel", "Controls", 305.0f, 440.0f);
  // The pair spans the sliders' width in both layouts: 400 to 1100 in landscape, 60 to 940 in
  // portrait.
  at(button(o, "SteeringButton", {{0.0f, 0.0f}, {330.0f, 90.0f}, {400.0f, 295.0f}}, "STEERING WHEEL", c,
            kMainOp, "Steering", colors::kQuiet),
     {{0.0f, 0.0f}, {430.0f, 90.0f}, {60.0f, 515.0f}});
  at(button(o, "ArrowsButton", {{0.0f, 0.0f}, {330.0f, 90.0f}, {770.0f, 295.0f}}, "ARROWS", c, kMainOp,
            "Arrows", colors::kQuiet),
     {{0.0f, 0.0f}, {430.0f, 90.0f}, {510.0f, 515.0f}});

  caption("QualityLabel", "Quality", 410.0f, 625.0f);
  // Each quality button carries a dimming cover; the uncovered one is the choice (high at first).
  struct Choice {
    const char* name;
    const char* caption;
    const char* command;
    // Points at the controller's own reference, so the loop can fill Low, Med and High as it makes
    // each cover.
    fw::Ref<fw::GameObject>* indicator;
    bool covered;
  };
  const Choice choices[] = {{"LowButton", "LOW", "low", &c.Low, true},
                            {"MedButton", "MEDIUM", "med", &c.Med, true},
                            {"HighButton", "HIGH", "high", &c.High, false}};
  // Left edges of the next button in each layout. Landscape steps by 220 + 25, giving 400, 645 and
  // 890; portrait steps by 280 + 20, giving 60, 360 and 660, so the row ends at 940 like the
  // sliders.
  float x = 400.0f;
  float portraitX = 60.0f;
  for (const Choice& q : choices) {
    fw::Button& b = at(button(o, q.name, {{0.0f, 0.0f}, {220.0f, 90.0f}, {x, 400.0f}}, q.caption, c,
                              "Quality", q.command, colors::kGo),
                       {{0.0f, 0.0f}, {280.0f, 90.0f}, {portraitX, 700.0f}});
    fw::GameObject& cover = panel(b.gameObject(), "Indicator", colors::kDim, q.covered);
    // The cover lies over the button, so it must let presses through or a dimmed choice could not
    // be picked.
    cover.getComponent<fw::Image>()->raycastTarget = false;
    *q.indicator = cover;
    x += 245.0f;
    portraitX += 300.0f;
  }

  caption("ResolutionLabel", "Resolution", 515.0f, 810.0f);
  // As the quality row: the uncovered choice is the one in force (Auto for a new player).
  struct Resolution {
    const char* name;
    const char* caption;
    const char* command;
  };
  const Resolution resolutions[] = {{"ResolutionAutoButton", "AUTO", "auto"},
                                    {"Resolution100Button", "100%", "100"},
                                    {"Resolution75Button", "75%", "75"},
                                    {"Resolution50Button", "50%", "50"}};
  // Four narrower buttons: landscape steps by 170 + 20 and ends at 1140, portrait steps by 205 +
  // 20 and ends at 940.
  x = 400.0f;
  portraitX = 60.0f;
  for (const Resolution& r : resolutions) {
    fw::Button& b = at(button(o, r.name, {{0.0f, 0.0f}, {170.0f, 90.0f}, {x, 505.0f}}, r.caption, c,
                              "Resolution", r.command, colors::kGo),
                       {{0.0f, 0.0f}, {205.0f, 90.0f}, {portraitX, 885.0f}});
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    fw::GameObject& cover =
        panel(b.gameObject(), "Indicator", colors::kDim, std::string(r.command) != "auto");
    cover.getComponent<fw::Image>()->raycastTarget = false;
    // Appended in table order: auto, 100, 75, 50. Reordering the table changes which index stands
    // for which choice.
    c.ResolutionMarks.emplace_back(cover);
    x += 190.0f;
    portraitX += 225.0f;
  }

  // What the keyboard does, beside the settings (under them in portrait).
  at(label(o, "KeysTitle", {{1.0f, 0.0f}, {520.0f, 60.0f}, {-50.0f, 135.0f}}, "KEYS", 44.0f, colors::kCoin),
     {{0.0f, 0.0f}, {880.0f, 60.0f}, {60.0f, 1000.0f}})
      .alignment = fw::TextAnchor::MiddleLeft;
  // In landscape the column starts at 1760 - 50 - 520 = 1190, clear of the resolution row, the
  // widest, which ends at 1140.
  fw::Text& keys =
      at(label(o, "Keys", {{1.0f, 0.0f}, {520.0f, 520.0f}, {-50.0f, 200.0f}}, std::string(kKeyList), 28.0f),
         {{0.0f, 0.0f}, {880.0f, 420.0f}, {60.0f, 1065.0f}});
  keys.alignment = fw::TextAnchor::UpperLeft;

  button(o, "BackButton", {{0.5f, 1.0f}, {300.0f, 90.0f}, {0.0f, -40.0f}}, "BACK", c, kMainOp,
         "backfromsetting");

  // A notice over the top of the card: it takes no presses, so nothing under it is out of reach.
  fw::Image& popUp =
      image(screen, "PopUpChanged", {{0.5f, 0.0f}, {620.0f, 110.0f}, {0.0f, 20.0f}}, colors::kGo);
  popUp.raycastTarget = false;
  label(popUp.gameObject(), "Message", {{0.5f, 0.5f}, {600.0f, 100.0f}}, "Setting changed", 46.0f);
  popUp.gameObject().setActive(false);
  c.popUpChanged = popUp.gameObject();
}

void buildExit(MenuBuild& build, fw::GameObject& canvas) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(canvas, "ExitPanel", colors::kPanel, false);
  c.exitPanel = screen;
  // No portrait place is given: at 900 pixels the card is already narrower than the 1000 that the
  // settings card takes in portrait.
  fw::Image& card = image(screen, "Card", {{0.5f, 0.5f}, {900.0f, 460.0f}}, colors::kCard);
  fw::GameObject& o = card.gameObject();
  label(o, "Question", {{0.5f, 0.0f}, {820.0f, 180.0f}, {0.0f, 50.0f}}, "Leave the depot and quit Fareway?",
        54.0f);
  button(o, "YesButton", {{0.0f, 1.0f}, {320.0f, 110.0f}, {90.0f, -60.0f}}, "YES", c, "ExitSelection", "yes",
         colors::kStop);
  button(o, "NoButton", {{1.0f, 1.0f}, {320.0f, 110.0f}, {-90.0f, -60.0f}}, "NO", c, "ExitSelection", "no",
         colors::kGo);
}

}  // namespace

void buildMainScreens(MenuBuild& build) {
  // This local hides the ui_kit function of the same name, which is why the call below is
  // qualified. Both the canvas object and the controller must already be in build, where
  // buildMenuRoot puts them.
  fw::GameObject& canvas = *build.canvas;
  // Arrows or Tab choose a button, Enter presses it.
  ui_kit::canvas(canvas).keyboardNavigation = true;
  buildMainMenu(build, canvas);
  buildSettings(build, canvas);
  buildExit(build, canvas);
}

}  // namespace fareway
