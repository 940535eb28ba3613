/*
 * Offers pointer and key downs to the MobileAds module and passes on to the game's input what the
 * ads do not take, or everything when the module is absent.
 */
#include "sdk/ads/input_routing.hpp"

#include "engine/core/runtime.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fw::ads {

void routePointer(Runtime& runtime, PointerId pointer, PointerPhase phase, const Vec2& position) {
  Input& input = runtime.input();
  switch (phase) {
    case PointerPhase::Down: {
      auto* ads = runtime.module<MobileAds>();
      if (ads == nullptr || !ads->press(position)) input.reportPointerDown(pointer, position);
      break;
    }
    case PointerPhase::Move:
      input.reportPointerMove(pointer, position);
      break;
    case PointerPhase::Up:
      input.reportPointerUp(pointer, position);
      break;
  }
}

void routeKey(Runtime& runtime, std::string_view key, bool down) {
  Input& input = runtime.input();
  // Ups bypass the ads, so a key the game held when an ad came up is still released.
  if (!down) {
    input.reportKeyUp(key);
    return;
  }
  auto* ads = runtime.module<MobileAds>();
  if (ads == nullptr || !ads->key(key)) input.reportKeyDown(key);
}

}  // namespace fw::ads
