/*
 * Tests that buttons are visible by taking them away: one picture is drawn with everything on,
 * then for each uncovered button a second with that button's graphics off, and the two are
 * compared inside the button's rectangle. The layout is read once and its rectangles serve
 * directly as pixel coordinates, so the picture must have the size the UI was laid out for. Each
 * button's graphics go back on before the next is tried, which keeps the first picture valid for
 * every comparison.
 */
#include "drawn_buttons.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_module.hpp"
#include "render/png_file.hpp"

namespace fw::test {

namespace {

constexpr float kOpaqueEnough = 0.75f;  // alpha of an image that hides what lies under it

// Whether something drawn after the element at (layer, index) lies over point:
// another object's image, not one of the element's own children.
bool coveredAt(const std::vector<UiLayer>& layers, std::size_t layer, std::size_t index, const Vec2& point) {
  // Later elements are drawn on top, so the search starts just after the element in its own layer
  // and at 0 in the layers above.
  const GameObject* self = layers[layer].elements[index].object;
  for (std::size_t l = layer; l < layers.size(); ++l) {
    for (std::size_t i = (l == layer ? index + 1 : 0); i < layers[l].elements.size(); ++i) {
      const UiElement& e = layers[l].elements[i];
      if (!e.placement.rect.contains(point)) continue;
      bool child = false;
      // The walk starts at e.object itself, so a further element of the same object counts as its
      // own too.
      for (const GameObject* o = e.object; o != nullptr; o = o->parent()) child = child || o == self;
      if (child) continue;
      for (const Graphic* g : e.object->getComponents<Graphic>()) {
        // A translucent shade (a briefing's dimmed background) leaves what is under it in sight.
        if (g->isActiveAndEnabled() && g->color.a >= kOpaqueEnough &&
            dynamic_cast<const Image*>(g) != nullptr) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

void expectButtonsDrawn(Runtime& runtime, const std::function<Picture()>& picture, const std::string& scene) {
  auto* ui = runtime.module<UiModule>();
  const Picture shown = picture();
  // For a look at what the check saw: FAREWAY_TEST_PICTURES=folder.
  if (const char* folder = std::getenv("FAREWAY_TEST_PICTURES")) {
    writePng(std::filesystem::path(folder) / (scene + ".png"), shown.width, shown.height, shown.pixels);
  }
  EXPECT_GT(shown.distinctColours(), 16) << scene << ": the picture is not blank";
  int checked = 0;
  const std::vector<UiLayer> layers = ui->layers();
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (std::size_t i = 0; i < layers[l].elements.size(); ++i) {
      const UiElement& e = layers[l].elements[i];
      auto* button = e.object->getComponent<Selectable>();
      if (button == nullptr || !button->isActiveAndEnabled()) continue;
      const Rect r = e.placement.rect;
      // Clipped to the picture: a button at x -10 and 50 wide is compared over columns 0 to 39.
      const int x0 = std::max(0, static_cast<int>(r.x));
      const int y0 = std::max(0, static_cast<int>(r.y));
      const int x1 = std::min(shown.width, static_cast<int>(r.x + r.width));
      const int y1 = std::min(shown.height, static_cast<int>(r.y + r.height));
      if (x1 - x0 < 8 || y1 - y0 < 8 || coveredAt(layers, l, i, r.center())) continue;
      std::vector<Graphic*> graphics;
      e.object->collectComponentsInChildren(graphics);
      std::vector<Graphic*> switched;
      for (Graphic* g : graphics) {
        // Only graphics that were on are noted, so switching back never enables one the game had
        // off.
        if (g->enabled() && g->color.a > 0.0f) {
          g->setEnabled(false);
          switched.push_back(g);
        }
      }
      if (switched.empty()) continue;
      const Picture hidden = picture();
      for (Graphic* g : switched) g->setEnabled(true);
      const int changed = shown.countChanged(hidden, x0, y0, x1 - x0, y1 - y0, 16);
      // More than a twentieth of the area must change: for 100 by 40 pixels, at least 201 of 4000.
      EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 20)
          << scene << ": button " << e.object->name() << " at " << r.x << "," << r.y << " " << r.width << "x"
          << r.height << " does not show";
      ++checked;
    }
  }
  // Without this, a scene where every button was skipped would pass.
  EXPECT_GT(checked, 0) << scene << ": no button on show";
}

}  // namespace fw::test
