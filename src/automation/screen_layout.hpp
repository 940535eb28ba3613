#pragma once

#include <string>
#include <vector>

#include "engine/ui/rect.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {
class GameObject;
class Runtime;
}  // namespace fw

namespace fareway::scenario {

// Where a UI element lies on the screen and what lies over its centre: what
// `click`, `expect on-screen` and `expect controls-on-screen` see. It comes
// from the UI layout and the ad network's views at the current screen size,
// so a headless run sees what a window of that size would show.
struct ScreenSpot {
  std::string path;       // the element's object path
  bool drawn = false;     // active under an enabled canvas; else rect is where it would be
  fw::Rect rect;          // screen pixels, origin top left
  bool inWindow = false;  // the whole rect lies on the screen
  std::string
      coveredBy;  // what lies over its centre (an ad, the consent dialog, an object path); empty: nothing

  bool onScreen() const { return drawn && inWindow && coveredBy.empty(); }
  // "on screen at (x, y)", "covered by ... at (x, y)", "outside the window: ...", "not drawn (...)".
  std::string describe() const;
};

class ScreenLayout {
 public:
  // The screen as the runtime's UI module lays it out now (a later change to
  // the screen needs a new layout). Throws ScenarioError when the game has no
  // UI module.
  explicit ScreenLayout(const fw::Runtime& runtime);

  // Throws ResolveError when the object is not on a canvas.
  ScreenSpot spotOf(const fw::GameObject& element) const;
  fw::Vec2 screenSize() const { return screen_; }
  // Every control drawn now that is active and interactable, bottom first.
  std::vector<ScreenSpot> controls() const;

 private:
  ScreenSpot spotAt(std::size_t layer, std::size_t index) const;

  const fw::Runtime& runtime_;
  fw::Vec2 screen_;
  std::vector<fw::UiLayer> layers_;
};

}  // namespace fareway::scenario
