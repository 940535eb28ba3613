/*
 * Gathers the Selectables of its own object tree once in Start, then flips them together from
 * LateUpdate whenever covered_ changes.
 */
#include "content/gameplay/hud_panel_cover.hpp"

#include <algorithm>

#include "engine/core/reflection.hpp"
#include "engine/ui/selectable.hpp"

namespace fareway {

bool HudPanelCover::isPanel(const fw::GameObject& object) const {
  return std::any_of(panels.begin(), panels.end(),
                     [&](const fw::Ref<fw::GameObject>& p) { return p.get() == &object; });
}

void HudPanelCover::collect(fw::GameObject& object) {
  // Ends the walk at a panel's root, so its whole subtree stays out of controls_ and its buttons
  // still answer while it is up.
  if (isPanel(object)) return;
  for (fw::Selectable* s : object.getComponents<fw::Selectable>()) controls_.emplace_back(s);
  for (const auto& child : object.children()) collect(*child);
}

void HudPanelCover::Start() { collect(gameObject()); }

void HudPanelCover::LateUpdate() {
  const bool covered = std::any_of(panels.begin(), panels.end(), [](const fw::Ref<fw::GameObject>& p) {
    return p && p->activeInHierarchy();
  });
  // Writes only on a change, leaving interactable alone in between.
  if (covered == covered_) return;
  covered_ = covered;
  for (const fw::Ref<fw::Selectable>& control : controls_) {
    if (control) control->interactable = !covered;
  }
}

void HudPanelCover::reflect(fw::Reflection& r) { r.field("panels", panels); }

}  // namespace fareway
