/*
 * Fills a runtime in a fixed order: modules first, then script classes, then the scene list, whose
 * menu and gameplay entries are built on the asset library the media module provides.
 */
#include "content/game_setup.hpp"

#include "content/ads/banner_safe_area.hpp"
#include "content/gameplay/gameplay_scene.hpp"
#include "content/menu/game_data_file.hpp"
#include "content/menu/menu_links_file.hpp"
#include "content/menu/menu_scene.hpp"
#include "content/script_classes.hpp"
#include "content/startup/startup_loader_scene.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_backend.hpp"
#include "engine/media/media.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"
#include "vehicle/vehicle_settings.hpp"

namespace fareway {

void installGame(fw::Runtime& runtime, const GameOptions& options) {
  // Must precede the scenes, since mediaOf(runtime) is read for them below.
  fw::installMedia(runtime, options.audioDevice ? options.audioDevice() : nullptr);
  runtime.addModule<fw::UiModule>(runtime);
  runtime.addModule<fw::PhysicsWorld>(runtime);
  runtime.addModule<fw::VehicleSettings>();
  // An empty folder skips ads, analytics and the banner handling together, so later code can't
  // count on those modules being present.
  if (!options.dataFolder.empty()) {
    runtime.addModule<fw::ads::MobileAds>(
        runtime, fw::ads::MobileAds::Settings{options.dataFolder, options.consentDialog});
    runtime.addModule<fw::analytics::Analytics>(runtime, options.dataFolder);
    keepUiClearOfBanners(runtime);
  }

  registerScriptClasses(runtime.scripts());

  // The order of these calls gives the build indices: start-up 0, menu 1, gameplay 2.
  runtime.addScene(startupLoaderScene());
  runtime.addScene(mainMenuScene(fw::mediaOf(runtime).assets, loadMenuLinks(findGameDataFile("links.json"))));
  runtime.addScene(gameplayScene(fw::mediaOf(runtime).assets, loadGameplayContent()));
}

}  // namespace fareway
