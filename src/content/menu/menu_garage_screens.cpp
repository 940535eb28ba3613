// The garage (bus on show, its fact sheet, price, buy and select) and the
// mode selection that follows it.
#include <array>
#include <cmath>
#include <string>

#include "content/menu/buy_button_look.hpp"
#include "content/menu/menu_build.hpp"
#include "content/ui_kit.hpp"
#include "content/world/bus_model.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "vehicle/car_tuning.hpp"

namespace fareway {

using namespace ui_kit;

namespace {

// What a bus's sheet says beyond the figures, which busFacts takes from the body and the tuning.
struct BusSheet {
  const char* name;
  const char* blurb;
};
// Bus n at n - 1. Buses 1 and 3 are the city bus, 2 and 4 the coach: the
// sheet's figures are those of the body each drives with.
constexpr std::array<BusSheet, 4> kSheets{{
    {"CITY HOPPER", "The town's workhorse, free for every driver."},
    {"COASTLINER", "A sturdy coach for long coast roads."},
    {"RIDGE RUNNER", "The city bus in the hill country's red."},
    {"GRAND VOYAGER", "The coach in the flagship's green and white."},
}};
// Takes the place of BuyButtonLook's default grey on this button.
constexpr fw::Color kBuyOutOfReach{0.34f, 0.38f, 0.42f, 1.0f};

// Rounds to whole tenths before splitting, so that a carry reaches the metres: 11.96 gives 120
// tenths and "12.0 m". Meant for lengths that are not negative.
std::string metres(float m) {
  const int tenths = static_cast<int>(std::lround(m * 10.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

}  // namespace

// Buses count from 1, and bus - 1 indexes kSheets unchecked, so the number must be from 1 to 4.
// The height, seats and kind come from the body; the length is the one shared by all buses.
std::string busFacts(int bus) {
  const bus_model::BodySpec& body = bus_model::body(bus_model::bodyOf(bus));
  // A default tuning, so the top speed is the same on every sheet and follows the default when
  // that changes.
  const fw::CarTuning engine;
  return std::string(body.kind) + ", " + metres(bus_frame::kLength) + " long\n" + metres(body.height) +
         " high, " + std::to_string(body.seats) +
         " seats\nTop speed: " + std::to_string(static_cast<int>(std::lround(engine.maxSpeedKmh))) +
         " km/h\n" + kSheets[static_cast<std::size_t>(bus - 1)].blurb;
}

namespace {

// A pop-up over the middle of the garage, hidden until a purchase attempt.
fw::GameObject& popUp(fw::GameObject& screen, std::string name, std::string message, const fw::Color& color) {
  fw::Image& card = image(screen, std::move(name), {{0.5f, 0.5f}, {760.0f, 220.0f}}, color);
  label(card.gameObject(), "Message", {{0.5f, 0.5f}, {720.0f, 200.0f}}, std::move(message), 52.0f);
  // Built complete but switched off. The caller hands the returned object to the controller.
  card.gameObject().setActive(false);
  return card.gameObject();
}

// Builds the garage for the state it opens in, with the first bus on show, and hands the
// controller the objects it needs. build.controller must be set already.
void buildGarage(MenuBuild& build, fw::GameObject& canvas) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(canvas, "CarSelecitonPanel", {0.0f, 0.0f, 0.0f, 0.0f}, false);
  // The clear panel would otherwise catch pointer presses meant for what lies behind it.
  screen.getComponent<fw::Image>()->raycastTarget = false;
  c.CarSelecitonPanel = screen;

  fw::Image& coins =
      image(screen, "TotalCoinsBadge", {{0.0f, 0.0f}, {300.0f, 84.0f}, {40.0f, 20.0f}}, colors::kCard);
  image(coins.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {56.0f, 56.0f}, {16.0f, 0.0f}}, colors::kCoin);
  fw::Text& total = label(coins.gameObject(), "TotalCoins", {{1.0f, 0.5f}, {210.0f, 70.0f}, {-12.0f, 0.0f}},
                          "  0", 44.0f, colors::kCoin);
  total.alignment = fw::TextAnchor::MiddleLeft;
  c.TotalCoins = total;

  // In portrait the title takes a row of its own, under the coins and the back button.
  inPortrait(label(screen, "Title", {{0.5f, 0.0f}, {800.0f, 90.0f}, {0.0f, 15.0f}}, "GARAGE", 70.0f),
             {{0.5f, 0.0f}, {800.0f, 90.0f}, {0.0f, 130.0f}});
  // Dark, so that it stands out against the showroom's sky.
  button(screen, "BackButton", {{1.0f, 0.0f}, {220.0f, 90.0f}, {-40.0f, 20.0f}}, "BACK", c, "truckSelection",
         "backfromtruck", colors::kCard);

  fw::Button& left = button(screen, "LeftArrow", {{0.0f, 0.5f}, {120.0f, 160.0f}, {40.0f, 0.0f}}, "<", c,
                            "CarNumberDecrease", std::nullopt);
  // Bus 1 is on show at first, so there is nothing further left to go to.
  left.gameObject().setActive(false);
  c.left = left.gameObject();
  c.right = button(screen, "RightArrow", {{1.0f, 0.5f}, {120.0f, 160.0f}, {-40.0f, 0.0f}}, ">", c,
                   "CarNumberIncrease", std::nullopt)
                .gameObject();

  // The sheets lie on top of each other in one corner, and only the first starts active.
  // Specification must keep the order of kSheets: entry k describes bus k + 1.
  for (std::size_t k = 0; k < kSheets.size(); ++k) {
    fw::Image& sheet = image(screen, "Specification" + std::to_string(k + 1),
                             {{0.0f, 1.0f}, {560.0f, 330.0f}, {40.0f, -40.0f}}, colors::kCard);
    label(sheet.gameObject(), "Name", {{0.5f, 0.0f}, {520.0f, 70.0f}, {0.0f, 16.0f}}, kSheets[k].name, 48.0f,
          colors::kCoin);
    fw::Text& facts = label(sheet.gameObject(), "Facts", {{0.5f, 1.0f}, {500.0f, 230.0f}, {0.0f, -16.0f}},
                            busFacts(static_cast<int>(k) + 1), 34.0f);
    facts.alignment = fw::TextAnchor::UpperLeft;
    sheet.gameObject().setActive(k == 0);
    c.Specification.emplace_back(sheet.gameObject());
  }

  fw::Image& badge =
      image(screen, "PriceBadge", {{1.0f, 1.0f}, {360.0f, 100.0f}, {-40.0f, -170.0f}}, colors::kCard);
  image(badge.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {60.0f, 60.0f}, {20.0f, 0.0f}}, colors::kCoin);
  c.CarCoins = label(badge.gameObject(), "CarCoins", {{1.0f, 0.5f}, {260.0f, 90.0f}, {-16.0f, 0.0f}}, "",
                     54.0f, colors::kCoin);
  // Hidden together with the buy button, which matches the first bus being free.
  badge.gameObject().setActive(false);
  // Has the same corner, size and offset as the select button below, so the two must not be shown
  // together. This one starts hidden.
  fw::Button& buy = button(screen, "BuyButton", {{1.0f, 1.0f}, {360.0f, 110.0f}, {-40.0f, -40.0f}}, "BUY", c,
                           "BuyMethod", std::nullopt, colors::kGo);
  auto& look = buy.gameObject().addComponent<BuyButtonLook>();
  look.face = buy.gameObject().getComponent<fw::Image>();
  look.caption = buy.gameObject().find("Caption")->getComponent<fw::Text>();
  // Starts empty; BuyButtonLook writes the text and shows or hides the object.
  look.shortfall = label(buy.gameObject(), "Shortfall", {{0.5f, 1.0f}, {340.0f, 34.0f}, {0.0f, -6.0f}}, "",
                         26.0f, colors::kText);
  // The look repaints the face at each LateUpdate, so without this its white default would replace
  // the colour given to button() above.
  look.ready = colors::kGo;
  look.outOfReach = kBuyOutOfReach;
  // Read from the caption itself, so the affordable state keeps the colour the button was made
  // with. look.caption must be set before this.
  look.readyText = look.caption->color;
  look.dimText = {0.80f, 0.82f, 0.85f, 1.0f};
  c.BuyButton = buy.gameObject();
  c.BuyButton->setActive(false);
  fw::Button& select = button(screen, "SelectButton", {{1.0f, 1.0f}, {360.0f, 110.0f}, {-40.0f, -40.0f}},
                              "SELECT", c, "truckSelection", "select");
  // The keyboard starts on what the garage is for: taking (or buying) the bus on show.
  select.firstFocus = true;
  // Both buttons ask for the first focus, as either may be the one on show.
  buy.firstFocus = true;
  c.SelectButton = select.gameObject();

  c.PopUpSuccess = popUp(screen, "PopUpSuccess", "The bus is yours!", colors::kGo);
  c.PopUpEnough =
      popUp(screen, "PopUpEnough", "Not enough coins yet.\nComplete levels to earn more.", colors::kStop);
}

// Makes one card for each entry of the modes table. All of them call the controller's
// Modeselection, and only the command text tells it which was pressed.
void buildModeSelection(MenuBuild& build, fw::GameObject& canvas) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(canvas, "ModeSelectionPanel", {0.0f, 0.0f, 0.0f, 0.3f}, false);
  c.ModeSelectionPanel = screen;
  label(screen, "Title", {{0.5f, 0.0f}, {900.0f, 90.0f}, {0.0f, 30.0f}}, "CHOOSE A MODE", 70.0f);
  // The object's name, the large caption, the line under it and the argument sent with the press.
  struct Mode {
    const char* name;
    const char* caption;
    const char* blurb;
    const char* command;
  };
  const Mode modes[] = {
      {"OutdoorButton", "OUTDOOR", "Ten routes through town and country", "Outdoor"},
      {"IndoorButton", "INDOOR", "Ten night routes through town in a thunderstorm", "Indoor"},
      {"EndlessButton", "ENDLESS", "One road that never ends", "Endless"}};
  // Side by side in landscape, one above the other in portrait.
  float x = -560.0f;
  // x places the cards in landscape and y in portrait, both centred on the middle card. Steps of
  // 560 leave gaps of 80 between cards 480 wide; steps of 420 leave 40 between cards 380 high.
  float y = -420.0f;
  for (const Mode& m : modes) {
    fw::Button& b = button(screen, m.name, {{0.5f, 0.5f}, {480.0f, 420.0f}, {x, 40.0f}}, m.caption, c,
                           "Modeselection", m.command, colors::kCard);
    // Compares addresses to find the first entry, which works only because m is a reference into
    // the array; a copy would never match.
    b.firstFocus = &m == &modes[0];
    inPortrait(b, {{0.5f, 0.5f}, {900.0f, 380.0f}, {0.0f, y}});
    // The caption sits at the top of the card, the blurb under it.
    auto* caption = b.gameObject().find("Caption");
    // The caption is found by the name "Caption" and used without a null check, so that name must
    // match the one button() gives.
    caption->addComponent<fw::RectLayout>().box({0.5f, 0.0f}, {440.0f, 120.0f}, {0.0f, 40.0f});
    caption->getComponent<fw::Text>()->fontSize = 64.0f;
    inPortrait(
        label(b.gameObject(), "Blurb", {{0.5f, 1.0f}, {420.0f, 200.0f}, {0.0f, -40.0f}}, m.blurb, 36.0f),
        {{0.5f, 1.0f}, {800.0f, 160.0f}, {0.0f, -40.0f}});
    // Both advance on each round, whichever way the screen is turned, as every card carries both
    // layouts.
    x += 560.0f;
    y += 420.0f;
  }
  button(screen, "BackButton", {{0.0f, 1.0f}, {260.0f, 100.0f}, {40.0f, -40.0f}}, "BACK", c,
         "MainMenuSelection", "backfrommodeselection", colors::kQuiet);
}

}  // namespace

// Needs the canvas and the controller in build, both of which are used unchecked. Both screens go
// on the same canvas, the garage first.
void buildGarageScreens(MenuBuild& build) {
  buildGarage(build, *build.canvas);
  buildModeSelection(build, *build.canvas);
}

}  // namespace fareway
