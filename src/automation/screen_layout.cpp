#include "automation/screen_layout.hpp"

#include "automation/scenario_error.hpp"
#include "automation/scene_walk.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::scenario {

namespace {

constexpr float kEdgeSlack = 0.5f;  // pixels a rect may stick out of the screen by rounding

const fw::UiModule& uiOf(const fw::Runtime& runtime) {
  const auto* ui = runtime.module<fw::UiModule>();
  if (ui == nullptr) throw ScenarioError("the game has no on-screen interface (no UI module)");
  return *ui;
}

bool within(const fw::GameObject& object, const fw::GameObject& top) {
  for (const fw::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o == &top) return true;
  }
  return false;
}

// An element drawn over another hides it where it is seen (a visible
// graphic) or where it takes the pointer (a raycast target, a control that
// takes presses).
bool hides(const fw::UiElement& e) {
  for (const fw::Graphic* g : e.object->getComponents<fw::Graphic>()) {
    if (g->isActiveAndEnabled() && (g->raycastTarget || g->color.a > 0.0f)) return true;
  }
  const auto* control = e.object->getComponent<fw::Selectable>();
  return control != nullptr && control->acceptsPress();
}

std::string point(const fw::Vec2& p) { return formatTuple({p.x, p.y}, 0.5); }

// What the ad network puts over that point: the consent dialog and a
// full-screen ad cover the whole screen (they take every press), a banner
// its own rect.
std::string adOver(const fw::Runtime& runtime, const fw::Vec2& p) {
  const auto* ads = runtime.module<fw::ads::MobileAds>();
  if (ads == nullptr) return {};
  if (ads->consentDialogOnScreen()) return "the consent dialog";
  if (const auto ad = ads->fullScreenAdOnScreen()) {
    return "the " + std::string(fw::ads::adFormatName(ad->format)) + " ad";
  }
  const auto banners = ads->bannersOnScreen();
  for (auto b = banners.rbegin(); b != banners.rend(); ++b) {
    if (b->rect.contains(p)) {
      return "a banner ad (" + b->size.toString() + ", " + std::string(fw::ads::adPositionName(b->position)) +
             ")";
    }
  }
  return {};
}

}  // namespace

std::string ScreenSpot::describe() const {
  const fw::Vec2 c = rect.center();
  if (!drawn) return "not drawn (inactive, or its canvas is off)";
  if (!inWindow) {
    return "outside the window: " + formatTuple({rect.x, rect.y, rect.width, rect.height}, 0.5) +
           " (x, y, w, h)";
  }
  if (!coveredBy.empty()) return "covered by " + coveredBy + " at " + point(c);
  return "on screen at " + point(c);
}

ScreenLayout::ScreenLayout(const fw::Runtime& runtime)
    : runtime_(runtime), screen_(uiOf(runtime).screenSize()), layers_(uiOf(runtime).layers()) {}

ScreenSpot ScreenLayout::spotOf(const fw::GameObject& element) const {
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    for (std::size_t i = 0; i < layers_[l].elements.size(); ++i) {
      if (layers_[l].elements[i].object == &element) return spotAt(l, i);
    }
  }
  bool onCanvas = false;
  for (const fw::GameObject* o = &element; o != nullptr && !onCanvas; o = o->parent()) {
    onCanvas = o->getComponent<fw::Canvas>() != nullptr;
  }
  ScreenSpot spot;
  spot.path = pathOf(element);
  if (!onCanvas) throw ResolveError(spot.path + " is not a UI element: no canvas above it", false);
  spot.rect = fw::RectLayout::placementOf(element, screen_).rect;
  return spot;
}

std::vector<ScreenSpot> ScreenLayout::controls() const {
  std::vector<ScreenSpot> out;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    for (std::size_t i = 0; i < layers_[l].elements.size(); ++i) {
      const fw::UiElement& e = layers_[l].elements[i];
      if (e.control != nullptr && &e.control->gameObject() == e.object && e.control->acceptsPress()) {
        out.push_back(spotAt(l, i));
      }
    }
  }
  return out;
}

ScreenSpot ScreenLayout::spotAt(std::size_t layer, std::size_t index) const {
  const fw::UiElement& self = layers_[layer].elements[index];
  ScreenSpot spot;
  spot.path = pathOf(*self.object);
  spot.drawn = true;
  spot.rect = self.placement.rect;
  spot.inWindow = spot.rect.x >= -kEdgeSlack && spot.rect.y >= -kEdgeSlack &&
                  spot.rect.x + spot.rect.width <= screen_.x + kEdgeSlack &&
                  spot.rect.y + spot.rect.height <= screen_.y + kEdgeSlack;
  const fw::Vec2 centre = spot.rect.center();
  spot.coveredBy = adOver(runtime_, centre);
  if (!spot.coveredBy.empty()) return spot;

  // The topmost element over the centre, down to the one drawn just after it.
  for (std::size_t l = layers_.size(); l-- > layer;) {
    const auto& elements = layers_[l].elements;
    const std::size_t first = l == layer ? index + 1 : 0;
    for (std::size_t i = elements.size(); i-- > first;) {
      const fw::UiElement& e = elements[i];
      if (!e.placement.rect.contains(centre) || within(*e.object, *self.object)) continue;
      // The caption and the other parts of a control belong to it.
      if (self.control != nullptr && e.control == self.control) continue;
      if (!hides(e)) continue;
      spot.coveredBy = pathOf(*e.object);
      return spot;
    }
  }
  return spot;
}

}  // namespace fareway::scenario
