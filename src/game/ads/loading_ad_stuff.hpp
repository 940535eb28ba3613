#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class Reflection;
class Text;
}  // namespace fw

namespace fareway {

// The loading-ad panel the facade shows while it counts down to an ad.
// Hiding _Timer_Panel must uncover the game, so the background belongs
// inside it: after an ad is shown only the countdown panel is hidden.
struct _loadingAdStuff {
  fw::Ref<fw::GameObject> Canvas;        // holds the whole panel
  fw::Ref<fw::GameObject> _Timer_Panel;  // the countdown panel
  fw::Ref<fw::GameObject> _BackGround;   // optional, behind the countdown
  int _CountdownTime = 5;                // seconds
  fw::Ref<fw::Text> _CountdownDisplay;   // the seconds left

  void reflect(fw::Reflection& r);
};

}  // namespace fareway
