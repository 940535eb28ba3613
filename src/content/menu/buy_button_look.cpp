/*
 * Each LateUpdate works out the gap between the price of the bus on show and the saved coins, and
 * colours the button's face and texts from that one number.
 */
#include "content/menu/buy_button_look.hpp"

#include <string>

#include "engine/core/reflection.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"

namespace fareway {

int BuyButtonLook::missingCoins() const {
  const int price =
      MainMenuControllerOrvantaQX_Ridemark::busPrice(MainMenuControllerOrvantaQX_Ridemark::carNumber);
  const int coins = prefs().getInt(keys::coins);
  // A price of 500 with 320 coins gives 180; more coins than the price give 0, not a negative gap.
  return price > coins ? price - coins : 0;
}

void BuyButtonLook::LateUpdate() {
  const int missing = missingCoins();
  // References left unset are skipped.
  if (fw::Image* image = face.get()) image->color = missing > 0 ? outOfReach : ready;
  if (fw::Text* text = caption.get()) text->color = missing > 0 ? dimText : readyText;
  if (fw::Text* text = shortfall.get()) {
    text->gameObject().setActive(missing > 0);
    if (missing > 0) text->setText(std::to_string(missing) + " MORE COINS");
  }
}

void BuyButtonLook::reflect(fw::Reflection& r) {
  r.field("face", face);
  r.field("caption", caption);
  r.field("shortfall", shortfall);
}

}  // namespace fareway
