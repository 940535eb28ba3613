/*
 * Routes pointers to the controls of the live canvases. layers() flattens the canvases into lists
 * ordered back to front, and findHit walks them in reverse to find what a press reaches. A control
 * that takes a down is kept in captures_, and later moves and the up go to it without another hit
 * test. Each pointer entry point first calls releaseRefused, so controls that have stopped
 * accepting presses are let go before the event is handled.
 */
#include "engine/ui/ui_module.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

namespace {

// Hierarchy order of an object across the live scenes: scene, then the
// sibling indices from its root down.
std::vector<int> hierarchyKey(const GameObject& object, const std::vector<Scene*>& scenes) {
  // Collected from the object up and then reversed: sibling index 2 under a root with index 1 in
  // the first scene gives {0, 1, 2}.
  std::vector<int> key;
  const GameObject* o = &object;
  for (; o != nullptr; o = o->parent()) key.push_back(o->siblingIndex());
  const GameObject* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  // A scene missing from the list gets the index past the end and sorts after the live ones.
  const auto scene = std::find(scenes.begin(), scenes.end(), root->scene());
  key.push_back(static_cast<int>(scene - scenes.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

void collect(GameObject& object, const UiPlacement& placement, Selectable* control, const Selectable* focused,
             UiLayer& layer) {
  Selectable* own = object.getComponent<Selectable>();
  // Descendants inherit the nearest control at or above them, which is how findHit knows that a
  // graphic belongs to a button.
  if (own != nullptr) control = own;
  // A parent is added before its children, so the reverse walk in findHit meets the children
  // first. The null check keeps objects without a control from matching when nothing is focused.
  layer.elements.push_back({&object, placement, control, own != nullptr && own == focused});
  for (const auto& child : object.children()) {
    // A canvas inside this one is a layer of its own.
    if (!child->activeSelf() || child->pendingDestroy() || child->getComponent<Canvas>() != nullptr) continue;
    collect(*child, RectLayout::placeChild(*child, placement), control, focused, layer);
  }
}

bool blocksPresses(const GameObject& object) {
  for (const Graphic* g : object.getComponents<Graphic>()) {
    if (g->raycastTarget && g->isActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

void UiModule::setScreenSize(int width, int height) {
  // At least one pixel each way, so a 0 x 0 window counts as 1 x 1 and code dividing by the size
  // does not meet zero.
  screen_ = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

Vec2 UiModule::screenSizeOf(const Runtime* runtime) {
  if (runtime != nullptr) {
    if (const auto* ui = runtime->module<UiModule>()) return ui->screenSize();
  }
  return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
}

// The insets are asked for anew on each call, so a banner that appears changes the next layout.
// Without a provider the whole screen is safe.
UiScreen UiModule::screen() const { return UiScreen::of(screen_, safeArea_ ? safeArea_(screen_) : Insets{}); }

UiScreen UiModule::screenOf(const Runtime* runtime) {
  if (runtime != nullptr) {
    if (const auto* ui = runtime->module<UiModule>()) return ui->screen();
  }
  return UiScreen::of(screenSizeOf(nullptr));
}

void UiModule::addCanvas(Canvas& canvas) {
  // Taking out an earlier entry first keeps a canvas from being listed twice when it is added
  // again; dead references go at the same time.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  canvases_.emplace_back(&canvas);
}

void UiModule::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<UiLayer> UiModule::layers() const {
  const std::vector<Scene*> scenes = runtime_.liveScenes();
  struct Entry {
    int sortOrder;
    std::vector<int> key;
    Canvas* canvas;
  };
  std::vector<Entry> order;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (c == nullptr || !c->isActiveAndEnabled() || c->gameObject().pendingDestroy()) continue;
    order.push_back({c->sortOrder, hierarchyKey(c->gameObject(), scenes), c});
  }
  std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    // Keys compare element by element and a prefix comes first, so with equal sortOrder a canvas
    // nested in another sorts after it and lies on top.
    return a.key < b.key;
  });

  std::vector<UiLayer> out;
  out.reserve(order.size());
  const UiScreen now = screen();
  for (const Entry& e : order) {
    UiLayer layer;
    layer.canvas = e.canvas;
    layer.scale = e.canvas->scaleFactor(screen_);
    // The canvas's object gets the whole screen as its rect; the safe area travels along in the
    // placement for layouts that ask for it.
    const UiPlacement whole{Rect{0.0f, 0.0f, screen_.x, screen_.y}, Vec2(layer.scale), now};
    collect(e.canvas->gameObject(), whole, nullptr, keys_.focused(), layer);
    out.push_back(std::move(layer));
  }
  return out;
}

// Finds the topmost control at the point, or an empty hit when a blocking graphic comes first or
// nothing is there.
UiModule::Hit UiModule::findHit(const std::vector<UiLayer>& all, const Vec2& point) {
  for (auto layer = all.rbegin(); layer != all.rend(); ++layer) {
    for (auto e = layer->elements.rbegin(); e != layer->elements.rend(); ++e) {
      if (!e->placement.rect.contains(point)) continue;
      // True for the element that carries the control itself, not for the objects below it.
      if (e->control != nullptr && &e->control->gameObject() == e->object) {
        if (e->control->acceptsPress()) return {Ref<Selectable>(e->control), e->placement.rect};
        continue;  // not interactable: the press goes on to what lies under it
      }
      if (e->control != nullptr) continue;  // a control's own graphics take part only through its rect
      // A plain graphic that blocks ends the search, so controls beneath it, including those on
      // lower canvases, do not get the press.
      if (blocksPresses(*e->object)) return {};
    }
  }
  return {};
}

Selectable* UiModule::hitTest(const Vec2& point) const { return findHit(layers(), point).control.get(); }

Selectable* UiModule::hitTest(const std::vector<UiLayer>& layers, const Vec2& point) {
  return findHit(layers, point).control.get();
}

void UiModule::releaseRefused() {
  const auto refused = [](const Capture& c) { return !c.control || !c.control->acceptsPress(); };
  // Held as references rather than pointers, because releasing one control may destroy another on
  // this list; the check in the loop below then skips it.
  std::vector<Ref<Selectable>> letGo;
  for (const Capture& c : captures_) {
    // Destroyed controls are dropped from the captures without a call, as there is nothing left to
    // tell.
    if (refused(c) && c.control) letGo.push_back(c.control);
  }
  // Off the list first: letting go makes calls, which may send pointers again.
  std::erase_if(captures_, refused);
  for (const Ref<Selectable>& control : letGo) {
    if (control) control->releasePointers();
  }
}

bool UiModule::pointerDown(PointerId pointer, const Vec2& point) {
  releaseRefused();
  // A pointer user needs no keyboard focus on show.
  keys_.clearFocus();
  // The input lifts a pointer before it comes down again; a capture left over is stale.
  std::erase_if(captures_, [&](const Capture& c) { return c.pointer == pointer; });
  const Hit hit = findHit(layers(), point);
  Selectable* control = hit.control.get();
  if (control == nullptr) return false;
  // Recorded before the control is told, so if its own calls disable it, the next releaseRefused
  // finds the capture and lets go.
  captures_.push_back({pointer, hit.control});
  control->pointerDown(pointer, point, hit.rect);
  return true;
}

void UiModule::pointerMove(PointerId pointer, const Vec2& point) {
  releaseRefused();
  if (Selectable* control = holderOf(pointer)) control->pointerMove(pointer, point);
}

void UiModule::pointerUp(PointerId pointer, const Vec2& point) {
  releaseRefused();
  // Looked up before the capture is erased. The capture is gone by the time the control hears of
  // the up, so calls made from there no longer find this pointer held.
  Selectable* control = holderOf(pointer);
  std::erase_if(captures_, [&](const Capture& c) { return c.pointer == pointer; });
  if (control != nullptr) control->pointerUp(pointer, point);
}

bool UiModule::pointerPress(const Vec2& point) {
  // Unlike Selectable::press, this goes through the hit test, so whatever lies on top at the point
  // takes the tap. The result tells whether a control took the down.
  const bool taken = pointerDown(Input::kTap, point);
  pointerUp(Input::kTap, point);
  return taken;
}

Selectable* UiModule::holderOf(PointerId pointer) const {
  for (const Capture& c : captures_) {
    if (c.pointer == pointer) return c.control.get();
  }
  return nullptr;
}

bool UiModule::pressButton(Selectable& control) { return control.press(); }

void UiModule::inputPhase() {
  releaseRefused();
  // Each event sees the screen as the events before it left it.
  const std::vector<PointerEvent> events = runtime_.input().pointerEvents();
  // The loop runs over a copy of the events, so calls made by controls cannot disturb it.
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::Down:
        pointerDown(e.pointer, e.position);
        break;
      case PointerPhase::Move:
        pointerMove(e.pointer, e.position);
        break;
      case PointerPhase::Up:
        pointerUp(e.pointer, e.position);
        break;
    }
  }
  // Keys come after the pointers, so a down in the same frame has already cleared the old focus.
  keys_.inputPhase(*this, runtime_.input());
}

}  // namespace fw
