#include <gtest/gtest.h>

#include <string>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "render/glyph_cache.hpp"
#include "render/text_layout.hpp"
#include "render_fixture.hpp"
#include "script_statics.hpp"

namespace fareway {
namespace {

using test::resetScriptStatics;
using test::selectLevel;

std::string objectPath(const fw::GameObject& o) {
  return o.parent() != nullptr ? objectPath(*o.parent()) + "/" + o.name() : o.name();
}

// The gameplay scene's heads-up display as the game builds it, with the UI
// font as the renderer lays it out (which wants a GL context for its atlas).
class HudCaptions : public ::testing::Test {
 protected:
  HudCaptions() {
    resetScriptStatics();
    fw::test::testDisplay();
    window = std::make_unique<fw::Window>(fw::WindowOptions{"captions", 64, 64, false});
    installGame(runtime);
  }

  // Every label inside a control, shown or not, must fit the control: each
  // line no wider than it and all the lines no higher.
  void expectCaptionsFit(const fw::GameObject& o, const fw::GameObject* control) {
    if (o.getComponent<fw::Selectable>() != nullptr) control = &o;
    if (control != nullptr) {
      const fw::Vec2 screen = runtime.module<fw::UiModule>()->screenSize();
      const fw::Rect box = fw::RectLayout::placementOf(*control, screen).rect;
      for (const fw::Text* t : o.getComponents<fw::Text>()) {
        const fw::UiPlacement at = fw::RectLayout::placementOf(o, screen);
        const float lineHeight = t->fontSize * at.scale.y;
        const auto lines = layout.breakLines(t->text(), at.rect.width, lineHeight, t->wrap);
        ++checked;
        for (const auto& line : lines) {
          EXPECT_LE(layout.width(line, fw::GlyphCache::lineKey(lineHeight)), box.width)
              << objectPath(o) << " \"" << t->text() << "\" runs out of its control's sides";
        }
        EXPECT_LE(static_cast<float>(lines.size()) * lineHeight, box.height)
            << objectPath(o) << " \"" << t->text() << "\" runs out of its control's top and bottom";
      }
    }
    for (const auto& child : o.children()) expectCaptionsFit(*child, control);
  }

  std::unique_ptr<fw::Window> window;
  fw::GlyphCache glyphs{FAREWAY_UI_FONT};
  fw::TextLayout layout{glyphs};
  fw::Runtime runtime;
  int checked = 0;
};

TEST_F(HudCaptions, FitInsideTheirControlsOnTheReferenceScreen) {
  selectLevel(1, 1, 0);
  ASSERT_TRUE(runtime.loadScene("GamePlay"));
  runtime.frame(1.0 / 60.0);
  GamePlay* game = GamePlay::Instance.get();
  ASSERT_NE(game, nullptr);
  expectCaptionsFit(game->gameObject(), nullptr);
  EXPECT_GE(checked, 10) << "the pedals, arrows and the drive's buttons at least";
}

}  // namespace
}  // namespace fareway
