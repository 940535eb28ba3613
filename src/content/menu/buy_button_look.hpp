#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class Image;
class Text;
}  // namespace fw

namespace fareway {

// The garage's buy button looks out of reach while the coins fall short of
// the price of the bus on show: greyed, with what is missing under its
// caption. It still takes the press, which tells the player there are not
// enough coins yet.
class BuyButtonLook : public fw::Behaviour {
  FW_COMPONENT(BuyButtonLook)
 public:
  fw::Ref<fw::Image> face;                       // the button's own image
  fw::Ref<fw::Text> caption;                     // "BUY"
  fw::Ref<fw::Text> shortfall;                   // how many coins are missing, shown only then
  fw::Color ready{1.0f, 1.0f, 1.0f, 1.0f};       // the face's colour when the coins suffice
  fw::Color outOfReach{0.5f, 0.5f, 0.5f, 1.0f};  // and when they fall short
  fw::Color readyText{1.0f, 1.0f, 1.0f, 1.0f};
  fw::Color dimText{0.75f, 0.75f, 0.75f, 1.0f};

  // Coins missing for the bus on show; 0 when the coins suffice or it has no price.
  int missingCoins() const;
  void LateUpdate() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
