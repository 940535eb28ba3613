#pragma once

#include "engine/core/component.hpp"
#include "engine/media/render_settings.hpp"

namespace fw {

// Carries a scene's RenderSettings. Content puts it on a root object of the
// scene it builds; the settings go with the scene when it unloads, so a scene
// load never inherits the sky or ambient light of the scene before it.
class SceneRenderSettings : public Component {
  FW_COMPONENT(SceneRenderSettings)

 public:
  RenderSettings settings;

  void reflect(Reflection& r) override;
};

}  // namespace fw
