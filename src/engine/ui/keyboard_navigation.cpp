#include "engine/ui/keyboard_navigation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {

namespace {

constexpr std::array<const char*, 4> kPressKeys = {"return", "keypad enter", "space", "pad-a"};
constexpr float kSliderStep = 0.1f;  // share of a slider's range one key press moves it
// How much a step sideways counts against a step in the direction of a move:
// the nearest control roughly in line wins over a nearer one off to the side.
constexpr float kSidewaysWeight = 2.0f;

struct Move {
  const char* key;
  const char* padKey;
  Vec2 direction;
};
const std::array<Move, 4> kMoves = {{{"up", "pad-up", {0.0f, -1.0f}},
                                     {"down", "pad-down", {0.0f, 1.0f}},
                                     {"left", "pad-left", {-1.0f, 0.0f}},
                                     {"right", "pad-right", {1.0f, 0.0f}}}};

// Reading order: rows from the top (centres within a few pixels count as one row), left to right.
bool readsBefore(const Rect& a, const Rect& b) {
  constexpr float kRow = 8.0f;  // pixels
  const float rowA = std::floor(a.center().y / kRow);
  const float rowB = std::floor(b.center().y / kRow);
  if (rowA != rowB) return rowA < rowB;
  return a.center().x < b.center().x;
}

}  // namespace

Selectable* KeyboardNavigation::focused() const { return focus_.get(); }

void KeyboardNavigation::clearFocus() { focus_.reset(); }

std::vector<KeyboardNavigation::Target> KeyboardNavigation::reachable(const UiModule& ui) {
  std::vector<Target> out;
  const std::vector<UiLayer> layers = ui.layers();
  for (const UiLayer& layer : layers) {
    for (const UiElement& e : layer.elements) {
      if (e.control == nullptr || &e.control->gameObject() != e.object || !e.control->acceptsPress())
        continue;
      if (UiModule::hitTest(layers, e.placement.rect.center()) != e.control) continue;
      out.push_back({Ref<Selectable>(e.control), e.placement.rect, layer.canvas->keyboardNavigation});
    }
  }
  return out;
}

const KeyboardNavigation::Target* KeyboardNavigation::find(const std::vector<Target>& targets,
                                                           const Selectable* control) const {
  for (const Target& t : targets) {
    if (t.navigable && t.control.get() == control) return &t;
  }
  return nullptr;
}

const KeyboardNavigation::Target* KeyboardNavigation::startingFocus(const std::vector<Target>& targets,
                                                                    const Vec2& middle) {
  const Target* best = nullptr;
  float bestDistance = 0.0f;
  bool bestFirst = false;
  for (const Target& t : targets) {
    if (!t.navigable) continue;
    const Selectable* control = t.control.get();
    const bool first = control != nullptr && control->firstFocus;
    const float d = glm::distance(t.rect.center(), middle);
    // Of several first controls, the last in reading order (the furthest level open).
    const bool better = best == nullptr || (first ? !bestFirst || readsBefore(best->rect, t.rect)
                                                  : !bestFirst && d < bestDistance);
    if (better) {
      best = &t;
      bestDistance = d;
      bestFirst = first;
    }
  }
  return best;
}

const KeyboardNavigation::Target* KeyboardNavigation::nextInDirection(const std::vector<Target>& targets,
                                                                      const Target& from,
                                                                      const Vec2& direction) {
  const Vec2 start = from.rect.center();
  const Target* best = nullptr;
  float bestCost = 0.0f;
  for (const Target& t : targets) {
    if (!t.navigable || &t == &from) continue;
    const Vec2 to = t.rect.center() - start;
    const float along = glm::dot(to, direction);
    if (along <= 1.0f) continue;  // not ahead
    const float sideways = std::fabs(to.x * direction.y - to.y * direction.x);
    const float cost = along + kSidewaysWeight * sideways;
    if (best == nullptr || cost < bestCost) {
      best = &t;
      bestCost = cost;
    }
  }
  return best;
}

const KeyboardNavigation::Target* KeyboardNavigation::nextInOrder(const std::vector<Target>& targets,
                                                                  const Target& from, bool backwards) {
  std::vector<const Target*> order;
  for (const Target& t : targets) {
    if (t.navigable) order.push_back(&t);
  }
  std::sort(order.begin(), order.end(),
            [](const Target* a, const Target* b) { return readsBefore(a->rect, b->rect); });
  const auto at = std::find(order.begin(), order.end(), &from);
  if (at == order.end() || order.empty()) return nullptr;
  const std::size_t i = static_cast<std::size_t>(at - order.begin());
  const std::size_t n = order.size();
  return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

bool KeyboardNavigation::pressShortcuts(const std::vector<Target>& targets, const Input& input) {
  std::set<std::string> used;
  bool pressed = false;
  for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
    Selectable* control = t->control.get();
    if (control == nullptr) continue;
    for (const std::string& key : control->shortcutKeys) {
      if (!input.getKeyDown(key) || used.count(key) > 0) continue;
      used.insert(key);
      // An earlier press this frame may have put it away.
      if (control->acceptsPress()) pressed = control->press() || pressed;
      break;
    }
  }
  return pressed;
}

void KeyboardNavigation::navigate(const std::vector<Target>& targets, const Input& input,
                                  const Vec2& middle) {
  const Target* focus = find(targets, focus_.get());
  if (focus == nullptr && focus_) {
    // The focused control went with its screen: the keyboard goes on on the
    // new one, once there is one (a countdown may cover everything a while).
    focus = startingFocus(targets, middle);
    if (focus != nullptr) focus_.reset(focus->control.get());
  }

  const bool shift = input.getKey("left shift") || input.getKey("right shift");
  const bool tab = input.getKeyDown("tab");
  const Move* move = nullptr;
  for (const Move& m : kMoves) {
    if (input.getKeyDown(m.key) || input.getKeyDown(m.padKey)) move = &m;
  }
  const bool press =
      std::any_of(kPressKeys.begin(), kPressKeys.end(), [&](const char* k) { return input.getKeyDown(k); });
  if (move == nullptr && !tab && !press) return;

  if (focus == nullptr) {
    // The first key shows where the focus starts; Enter there presses the
    // screen's own first control at once.
    focus = startingFocus(targets, middle);
    focus_.reset(focus != nullptr ? focus->control.get() : nullptr);
    if (press && focus != nullptr && focus->control->firstFocus) focus->control->press();
    return;
  }
  Selectable* control = focus->control.get();
  if (press) {
    // A slider has nothing to press: its value moves with left and right.
    if (dynamic_cast<Slider*>(control) == nullptr) control->press();
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(control);
      slider != nullptr && move != nullptr && move->direction.y == 0.0f) {
    slider->setValue(slider->value() +
                     move->direction.x * kSliderStep * (slider->maxValue - slider->minValue));
    return;
  }
  const Target* next =
      tab ? nextInOrder(targets, *focus, shift) : nextInDirection(targets, *focus, move->direction);
  if (next != nullptr) focus_.reset(next->control.get());
}

void KeyboardNavigation::inputPhase(UiModule& ui, const Input& input) {
  if (!input.anyKeyDown() && !focus_) return;
  std::vector<Target> targets = reachable(ui);
  if (input.anyKeyDown() && pressShortcuts(targets, input)) {
    // What is on show may have changed; the focus finds its way on the next frame.
    return;
  }
  navigate(targets, input, ui.screenSize() * 0.5f);
}

}  // namespace fw
