#include "content/startup/startup_loader_scene.hpp"

#include "content/ads/ads_objects.hpp"
#include "content/startup_notice.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/keep_alive.hpp"
#include "game/menu/splash_loading.hpp"

namespace fareway {

fw::SceneRecipe startupLoaderScene() {
  return {"Startup", [] {
            return std::vector<fw::BuildStep>{[](fw::Scene& scene) {
              fw::GameObject& splash = scene.createRoot("Splash");
              splash.addComponent<fw::Canvas>();
              splash.addComponent<fw::Image>(fw::Color{0.04f, 0.06f, 0.10f, 1.0f});
              fw::Text& title = splash.createChild("Title").addComponent<fw::Text>("FAREWAY");
              title.fontSize = 130.0f;
              title.color = {1.0f, 0.82f, 0.20f, 1.0f};
              splash.addComponent<StartupNotice>();
              splash.addComponent<splash_loading>();
              // A root for anything else that should live for the whole run; the
              // ad facade and the analytics objects keep themselves.
              scene.createRoot("KeptAcrossScenes").addComponent<KeepAlive>();
              addAdObjects(scene);
            }};
          }};
}

}  // namespace fareway
