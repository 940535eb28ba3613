#pragma once

#include <functional>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/runtime_module.hpp"
#include "engine/ui/keyboard_navigation.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

class Runtime;
class GameObject;
class Canvas;
class Selectable;

// One object of a canvas as it is drawn.
struct UiElement {
  GameObject* object = nullptr;
  UiPlacement placement;
  // The button or slider on this object or the nearest one above it in the
  // canvas (enabled or not); its graphics are part of that control.
  Selectable* control = nullptr;
  bool focused = false;  // the control of this object has the keyboard's focus
};

// A canvas and its objects in draw order: depth first, parents before their
// children, earlier siblings before later ones; inactive subtrees and the
// subtrees of canvases inside it (their own layers) left out.
struct UiLayer {
  Canvas* canvas = nullptr;
  float scale = 1.0f;  // screen pixels per reference pixel
  std::vector<UiElement> elements;
};

// The screen-space UI of a runtime: the screen size, the canvases on show and
// the pointers. Add it to the runtime before scenes go live:
// runtime.addModule<UiModule>(runtime).
//
// A pointer's down goes to the topmost control under it (the last drawn:
// higher canvas sort order, then hierarchy order, later siblings over
// earlier, children over parents) that takes presses. Controls that are not
// interactable let it through; a raycast-target graphic that is not part of a
// control stops it. The control that takes the down keeps the pointer: its
// moves and its up go to that control wherever they are (see Selectable).
// Keys press controls too: their shortcut keys, and on canvases that take
// keyboard navigation the focus (see KeyboardNavigation).
class UiModule : public RuntimeModule {
 public:
  static constexpr int kDefaultWidth = 1920;  // pixels, until a window says otherwise
  static constexpr int kDefaultHeight = 1080;

  // What keeps parts of a screen of that size (pixels) from the game's
  // controls: the edges covered by what is drawn over the game.
  using SafeAreaSource = std::function<Insets(const Vec2& screenSize)>;

  explicit UiModule(Runtime& runtime) : runtime_(runtime) {}

  Vec2 screenSize() const { return screen_; }
  // Pixels; at least 1 x 1.
  void setScreenSize(int width, int height);
  // The screen size of that runtime's UiModule; the default size without one.
  static Vec2 screenSizeOf(const Runtime* runtime);

  // Asked whenever the UI is laid out, so the safe area follows what is on
  // screen at that moment; without a source the whole screen is safe.
  void setSafeAreaSource(SafeAreaSource source) { safeArea_ = std::move(source); }
  // The screen as it is now: its size and its safe area.
  UiScreen screen() const;
  // The screen of that runtime's UiModule; a default, wholly safe one without one.
  static UiScreen screenOf(const Runtime* runtime);

  // The canvases on show, bottom first, laid out for the current screen.
  std::vector<UiLayer> layers() const;
  // What a pointer press at that point (screen pixels) would reach; null when
  // nothing takes it.
  Selectable* hitTest(const Vec2& point) const;
  // The same among layers as layers() gave them: for many points asked of
  // one unchanged screen, which is then laid out only once.
  static Selectable* hitTest(const std::vector<UiLayer>& layers, const Vec2& point);
  // A pointer's down, move and up as the input brings them; the down is
  // false when nothing took it.
  bool pointerDown(PointerId pointer, const Vec2& point);
  void pointerMove(PointerId pointer, const Vec2& point);
  void pointerUp(PointerId pointer, const Vec2& point);
  // A whole press at that point (a down and an up); false when nothing took it.
  bool pointerPress(const Vec2& point);
  // Presses the control as a pointer would, wherever it is on the screen (a
  // hold button is held and let go at once): nothing when it is not
  // interactable, disabled or inactive.
  bool pressButton(Selectable& control);
  // The control that holds that pointer; null when none does.
  Selectable* holderOf(PointerId pointer) const;

  // Phase 4: the frame's pointer events, in the order they came (first,
  // controls that stopped taking pointers let go of those they held); then
  // the keys (see KeyboardNavigation).
  void inputPhase() override;
  // The control the keyboard's focus is on; null when none is.
  Selectable* focused() const { return keys_.focused(); }

  // Canvases report themselves while enabled and active.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  struct Hit {
    Ref<Selectable> control;
    Rect rect;
  };
  // A pointer and the control that took its down.
  struct Capture {
    PointerId pointer;
    Ref<Selectable> control;
  };
  static Hit findHit(const std::vector<UiLayer>& layers, const Vec2& point);
  // Drops the captures of controls that are gone or take no pointers now, letting go of their pointers.
  void releaseRefused();

  Runtime& runtime_;
  Vec2 screen_{static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  SafeAreaSource safeArea_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Capture> captures_;
  KeyboardNavigation keys_;
};

}  // namespace fw
