// The garage screen of the main menu: the bus on show, its price and purchase.
#include <array>
#include <string_view>

#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"

namespace fareway {

namespace {

// A bus that is bought: its ownership key, its price in coins and the price label.
struct BusOffer {
  std::string_view key;
  // The price is what BuyMethod charges, while label is the separate text on show, so a price
  // change has to touch both.
  int price;
  std::string_view label;
};

// Buses 2 to 4; bus 1 is owned from the start.
constexpr std::array<BusOffer, 3> kOffers{{
    {keys::truck1, 4000, "4000$"},
    {keys::truck2, 6000, "6000$"},
    {keys::truck3, 25000, "25000$"},
}};

// Null means there is nothing to buy: bus 1, or a number outside 2 to 4. Bus 4 maps to index 2,
// the last offer.
const BusOffer* offerFor(int bus) {
  if (bus < 2 || bus > 4) return nullptr;
  return &kOffers[static_cast<std::size_t>(bus - 2)];
}

}  // namespace

int MainMenuControllerOrvantaQX_Ridemark::busPrice(int bus) {
  const BusOffer* offer = offerFor(bus);
  return offer != nullptr ? offer->price : 0;
}

// An empty price hides the whole badge, which is the label's parent object, and not just the text.
void MainMenuControllerOrvantaQX_Ridemark::showPriceBadge(const std::string& price) {
  if (CarCoins) {
    CarCoins->setText(price);
    if (fw::GameObject* badge = CarCoins->gameObject().parent()) badge->setActive(!price.empty());
  }
}

void MainMenuControllerOrvantaQX_Ridemark::showOwned(bool owned) {
  setShown(SelectButton, owned);
  setShown(BuyButton, !owned);
}

// Redraws the garage for carNumber; the arrows and the menu's Start call it once the number is
// set. A number outside 1 to 4 leaves the screen as it was.
void MainMenuControllerOrvantaQX_Ridemark::SelectCar() {
  countCall(__func__);
  tap();
  if (carNumber < 1 || carNumber > 4) return;
  for (std::size_t k = 0; k < Specification.size() && k < 4; ++k) {
    setShown(Specification[k], static_cast<int>(k) == carNumber - 1);
  }
  const BusOffer* offer = offerFor(carNumber);
  // Only exactly 1 counts as bought; any other stored value leaves the bus for sale.
  if (offer == nullptr || prefs().getInt(offer->key) == 1) {
    showPriceBadge("");
    showOwned(true);
  } else {
    showPriceBadge(std::string(offer->label));
    showOwned(false);
  }
}

// Stepping from 3 to 4 shows the left arrow, then hides the right one, as no bus follows. At 4 the
// number stays and SelectCar merely redraws.
void MainMenuControllerOrvantaQX_Ridemark::CarNumberIncrease() {
  countCall(__func__);
  tap();
  if (carNumber >= 1 && carNumber <= 3) {
    setShown(left, true);
    ++carNumber;
    if (carNumber == 4) setShown(right, false);
  }
  SelectCar();
}

void MainMenuControllerOrvantaQX_Ridemark::CarNumberDecrease() {
  countCall(__func__);
  tap();
  if (carNumber >= 2 && carNumber <= 4) {
    setShown(right, true);
    --carNumber;
    if (carNumber == 1) setShown(left, false);
  }
  SelectCar();
}

// Having exactly the price is enough: with 4500 coins, bus 2 at 4000 leaves 500. Too few coins
// change nothing stored and only raise the other pop-up.
void MainMenuControllerOrvantaQX_Ridemark::BuyMethod() {
  countCall(__func__);
  const BusOffer* offer = offerFor(carNumber);
  if (offer == nullptr) return;
  if (prefs().getInt(keys::coins) >= offer->price) {
    showPriceBadge("");
    {
      // The coins spent and the bus bought reach the disk together.
      fw::PreferenceStore::Batch purchase(prefs());
      prefs().setInt(keys::coins, prefs().getInt(keys::coins) - offer->price);
      prefs().setInt(offer->key, 1);
    }
    // The inner block has ended the batch before the buttons switch and the pop-up starts.
    showOwned(true);
    StartSequence(successLoad());
  } else {
    StartSequence(NotEnoughLoad());
  }
}

// "select" moves on to mode selection and "backfromtruck" returns to the main panel; other values
// leave panels and cameras alone.
void MainMenuControllerOrvantaQX_Ridemark::truckSelection(std::string value) {
  countCall(__func__);
  if (value == "select") {
    showCameras(false, false, true);
    prefs().setInt(keys::selectedTruck, i);
    tap();
    setShown(CarSelecitonPanel, false);
    setShown(ModeSelectionPanel, true);
  } else if (value == "backfromtruck") {
    showCameras(true, false, false);
    tap();
    setShown(CarSelecitonPanel, false);
    setShown(mainMenuPanel, true);
  }
}

// Suspends between showing and hiding, so the menu keeps running while the pop-up is up.
fw::Sequence MainMenuControllerOrvantaQX_Ridemark::successLoad() {
  setShown(PopUpSuccess, true);
  co_await fw::Wait(kPopUpSeconds);
  setShown(PopUpSuccess, false);
}

fw::Sequence MainMenuControllerOrvantaQX_Ridemark::NotEnoughLoad() {
  setShown(PopUpEnough, true);
  co_await fw::Wait(kPopUpSeconds);
  setShown(PopUpEnough, false);
}

}  // namespace fareway
