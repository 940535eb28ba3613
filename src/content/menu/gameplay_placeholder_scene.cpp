/*
 * Gives a recipe of three steps that make a root object, a camera under it and a canvas with a
 * notice.
 */
#include "content/menu/gameplay_placeholder_scene.hpp"

#include "engine/media/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace fareway {

fw::SceneRecipe gameplayPlaceholderScene() {
  return {"GamePlay", [] {
            return std::vector<fw::BuildStep>{
                [](fw::Scene& scene) { scene.createRoot("GamePlay"); },
                [](fw::Scene& scene) { scene.find("GamePlay")->createChild("Camera").addComponent<fw::Camera>(); },
                [](fw::Scene& scene) {
                  // The root must exist by now: it is looked up by name and used without a null
                  // check.
                  fw::GameObject& ui = scene.find("GamePlay")->createChild("Canvas");
                  ui.addComponent<fw::Canvas>();
                  ui.createChild("Notice").addComponent<fw::Text>("The gameplay scene is not built yet.");
                },
            };
          }};
}

}  // namespace fareway
