// The indoor levels' lightning as a player sees it in the window: a flash
// brightens the sky and the ground plainly and washes nothing out to white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "game/guide/level_route.hpp"
#include "game/level/game_play.hpp"
#include "game/level/player_collision_control.hpp"
#include "render_fixture.hpp"
#include "script_statics.hpp"

namespace fareway {
namespace {

using fw::test::Picture;

constexpr int kWashedOut = 230;  // a pixel whose every channel reaches this is over 90% white

int washedOut(const Picture& p) {
  int n = 0;
  for (const fw::Rgba8& c : p.pixels) n += std::min({c.r, c.g, c.b}) >= kWashedOut ? 1 : 0;
  return n;
}

// The surfaces of the ground: roads and their paint, kerbs, paving, grass, fields, the stops' bays.
bool ground(const fw::MeshRenderer& r) {
  static const std::set<std::string> kGround{"Road",        "RoadMarking", "Kerb",       "Pavement",
                                             "GrassGround", "FieldGround", "BayMarking", "GuideLane"};
  const fw::Material* m = r.sharedMaterial();
  return m != nullptr && kGround.count(m->name()) > 0;
}

double brightness(const Picture& p, int y0, int y1) {
  const fw::Vec4 m = p.mean(0, y0, p.width, y1 - y0);
  return (m.x + m.y + m.z) / 3.0;
}

class Lightning : public ::testing::Test {
 protected:
  Lightning() {
    test::resetScriptStatics();
    fw::test::testDisplay();
    installGame(runtime);
    runner = std::make_unique<WindowedRunner>(runtime, WindowedOptions{}, nullptr, err);
    runner->setPacing(false);
  }
  // The 3D scene alone, as the chase camera shows it: no HUD, no banner;
  // with groundOnly, of the scene only the sky and the ground.
  Picture scene(bool groundOnly = false) {
    std::vector<fw::MeshRenderer*> hidden;
    if (groundOnly) {
      std::vector<fw::MeshRenderer*> all;
      for (const auto& root : runtime.activeScene()->roots()) root->collectComponentsInChildren(all);
      for (fw::MeshRenderer* r : all) {
        if (r->enabled() && !ground(*r)) {
          r->setEnabled(false);
          hidden.push_back(r);
        }
      }
    }
    const int w = runner->window().drawableWidth();
    const int h = runner->window().drawableHeight();
    runner->renderer().drawFrame(runtime, w, h, {false, false});
    for (fw::MeshRenderer* r : hidden) r->setEnabled(true);
    return {w, h, runner->renderer().readPixels(w, h)};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime.frame(1.0 / 60.0);
  }

  fw::Runtime runtime;
  std::ostringstream err;
  std::unique_ptr<WindowedRunner> runner;
};

TEST_F(Lightning, AFlashBrightensTheNightWithoutWashingItOut) {
  test::selectLevel(2, 1, 1);
  ASSERT_TRUE(runtime.loadScene("GamePlay"));
  frames(30);
  fw::GameObject* flash = runtime.activeScene()->find("Lighting/Lightning");
  ASSERT_NE(flash, nullptr);
  PlayerCollisionControl& handler = *PlayerCollisionControl::Instance.get();
  fw::GameObject& level = *handler.DropPoint[10]->parent();
  const LevelRoute& route = *level.getComponent<LevelRoute>();
  fw::GameObject& bus = *handler.Player;

  // The chase view at the start in the outskirts, the chase view in a street
  // of the town, and the stop camera at the pick-up stop: grass, asphalt,
  // road paint, kerbs and paving in sight.
  for (const char* where : {"start", "town", "stop"}) {
    SCOPED_TRACE(where);
    const std::string w = where;
    if (w == "town") {
      const std::size_t n = route.toDrop.size() / 2;
      const fw::Vec3 d = route.toDrop[n + 1] - route.toDrop[n];
      bus.transform().setPosition(route.toDrop[n]);
      bus.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    } else if (w == "stop") {
      const fw::GameObject& pose = *level.find("Pickup")->child(0);
      bus.transform().setPosition(pose.transform().position());
      bus.transform().setRotation(pose.transform().rotation());
    }
    frames(45);  // the chase camera settles behind the bus; at the stop, its camera takes over
    flash->setActive(false);
    runtime.frame(1.0 / 60.0);
    const Picture dark = scene();
    flash->setActive(true);
    runtime.frame(1.0 / 60.0);
    const Picture lit = scene();
    EXPECT_EQ(washedOut(scene(true)), 0) << "pixels of the sky and the ground over 90% white in the flash";
    flash->setActive(false);
    // The ground (the bottom of the picture) brightens plainly, and in the open so does the sky.
    const int h = lit.height;
    EXPECT_GT(brightness(lit, h * 3 / 4, h), brightness(dark, h * 3 / 4, h) * 1.3);
    if (w == "start") {
      EXPECT_GT(brightness(lit, 0, h / 6), brightness(dark, 0, h / 6) * 2.0);
    }
  }
}

}  // namespace
}  // namespace fareway
