/*
 * Applies the night look once at start, in mode 2 alone, and then keeps lightning going through a
 * sequence that starts its own successor. The sky and the ambient light belong to the render
 * world's shared settings, while the lamps and the flash are objects of the scene.
 */
#include "game/level/light_set.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/light.hpp"
#include "engine/media/render_world.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

constexpr int kIndoorMode = 2;

// Gives nullptr when the runtime has no render world; both look methods then change nothing.
fw::RenderSettings* sceneLook(fw::Runtime& runtime) {
  auto* world = runtime.module<fw::RenderWorld>();
  return world != nullptr ? &world->renderSettings() : nullptr;
}

}  // namespace

void LightSet::reflect(fw::Reflection& r) {
  r.field("Light1", Light1);
  r.field("Light2", Light2);
  r.field("Bus1_HeadLights", Bus1_HeadLights);
  r.field("Bus2_HeadLights", Bus2_HeadLights);
  r.field("mat1", mat1);
  r.field("time", time);
  r.field("Thunder", Thunder);
  r.operation("Skybox_Fun", &LightSet::Skybox_Fun);
  r.operation("lighting_T", &LightSet::lighting_T);
}

void LightSet::Start() {
  // Leaving here also keeps the lightning sequence from ever starting in the other modes.
  if (MainMenuControllerOrvantaQX_Ridemark::mode != kIndoorMode) return;
  Skybox_Fun();
  lighting_T();
  StartSequence(LightBlink());
  if (fw::GameObject* day = Light1.get()) {
    // Switches off the light component alone, so the object and whatever else it carries stay
    // active.
    if (auto* light = day->getComponent<fw::Light>()) light->setEnabled(false);
  }
  // Both bodies light up: only the one the bus shows is seen.
  setShown(Bus1_HeadLights, true);
  setShown(Bus2_HeadLights, true);
}

void LightSet::Skybox_Fun() {
  countCall(__func__);
  if (fw::RenderSettings* look = sceneLook(runtime())) look->skybox = mat1;
}

void LightSet::lighting_T() {
  countCall(__func__);
  if (fw::RenderSettings* look = sceneLook(runtime())) look->ambientLight = kNightAmbient;
}

fw::Sequence LightSet::LightBlink() {
  time = static_cast<float>(random().range(kMinPause, kMaxPause));
  co_await fw::Wait(time);
  setShown(Light2, true);
  // Thunder sounds once per strike, together with the first flash.
  if (fw::AudioSource* thunder = Thunder.get()) thunder->play();
  co_await fw::Wait(kFlashSeconds);
  setShown(Light2, false);
  co_await fw::Wait(kFlashSeconds);
  setShown(Light2, true);
  co_await fw::Wait(kFlashSeconds);
  setShown(Light2, false);
  // The next strike is a fresh run; this one ends here.
  StartSequence(LightBlink());
}

}  // namespace fareway
