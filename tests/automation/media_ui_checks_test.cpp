// The checks and commands that look at sound, animation, materials, lights,
// cameras and the on-screen interface, on a small scene of each.

#include <gtest/gtest.h>

#include "arena.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "engine/media/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace fareway::testing {
namespace {

// /Stage: Probe; /Stage/Horn: a sound source; /Stage/Door: an animator;
// /Stage/Camera, /Stage/Sun (light off); /Stage/Road: a red, textured
// renderer; /Sky: the scene's sky and ambient light; /Canvas with a button
// that grows the probe, a locked button and a fill bar.
void installStage(fw::Runtime& runtime) {
  // The arena goes in first because the scene below adds its Probe. The asset library is
  // dereferenced on the next line without a test for null, so that module must exist by then.
  installArena(runtime);
  auto& assets = *runtime.module<fw::AssetLibrary>();
  // The library takes ownership of each asset and hands back a reference. The scene is built from
  // these references, so the assets have to outlive it.
  fw::AudioClip& horn = assets.add(std::make_unique<fw::AudioClip>("horn", 0.5));
  fw::AnimationClip& open = assets.add(std::make_unique<fw::AnimationClip>("door-open", 1.0, false));
  fw::AnimatorController& doorStates = assets.add(std::make_unique<fw::AnimatorController>("door"));
  // Both states share one clip, so a check that holds for Idle and later for Open must be telling
  // them apart by state name, not by clip.
  doorStates.addState("Idle", &open);
  doorStates.addState("Open", &open);
  fw::Texture& asphalt = assets.add(fw::Texture::solid("asphalt", 4, 4, {0.2f, 0.2f, 0.2f, 1.0f}));
  fw::Material& road =
      assets.add(std::make_unique<fw::Material>("road", fw::ShaderKind::Lit, fw::Color{1, 0, 0, 1}));
  road.setMainTexture(&asphalt);
  // The two offsets differ so that swapped axes would show, and both are exact in binary, so the
  // check can give them as 0.5 and 0.25.
  road.setMainTextureOffset({0.5f, 0.25f});
  fw::Material& sky = assets.add(std::make_unique<fw::Material>("dusk", fw::ShaderKind::Sky));

  // The scene is built when a script loads it, after this function has returned. The captures
  // still hold because they refer to objects in the library; a plain local captured the same way
  // would dangle.
  runtime.addScene({"Stage", [&horn, &doorStates, &road, &sky] {
                      return std::vector<fw::BuildStep>{[&](fw::Scene& s) {
                        fw::GameObject& stage = s.createRoot("Stage");
                        stage.addComponent<Probe>();
                        stage.createChild("Horn").addComponent<fw::AudioSource>().clip.reset(&horn);
                        stage.createChild("Door").addComponent<fw::Animator>(&doorStates);
                        stage.createChild("Camera").addComponent<fw::Camera>();
                        // The component is switched off, not its object, which gives both the
                        // light check and the enabled check a false to find.
                        stage.createChild("Sun").addComponent<fw::Light>().setEnabled(false);
                        // No mesh is given, since the checks on the road ask about its material
                        // alone.
                        stage.createChild("Road").addComponent<fw::MeshRenderer>(nullptr, &road);
                        auto& settings = s.createRoot("Sky").addComponent<fw::SceneRenderSettings>();
                        settings.settings.skybox.reset(&sky);
                        settings.settings.ambientLight = {0.5f, 0.5f, 0.5f, 1.0f};

                        fw::GameObject& canvas = s.createRoot("Canvas");
                        canvas.addComponent<fw::Canvas>();
                        fw::GameObject& go = canvas.createChild("Go");
                        // The click is bound by object, class name and operation name, so renaming
                        // Probe or Grow means changing these strings too.
                        go.addComponent<fw::Button>().onClick.add(stage, "Probe", "Grow");
                        go.createChild("Label").addComponent<fw::Text>("Go");
                        fw::GameObject& locked = canvas.createChild("Locked");
                        auto& lockedButton = locked.addComponent<fw::Button>();
                        // Bound to the same operation as Go on purpose: if a press got through the
                        // lock, the speed would end at 5 instead of 4.
                        lockedButton.onClick.add(stage, "Probe", "Grow");
                        lockedButton.interactable = false;
                        canvas.createChild("Bar").addComponent<fw::Image>().setFillAmount(0.25f);
                      }};
                    }});
}

// Runs the text on a fresh runtime with a load line put in front, so line n of the text is
// reported as line n + 1.
RunResult runOnStage(const std::string& text) {
  fw::Runtime runtime;
  // Instance is static and outlives each runtime, so it is cleared to keep the Probe of an earlier
  // run out of this one.
  Probe::Instance.reset();
  installStage(runtime);
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = runner.runText("load Stage\n" + text, "stage.scn", out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(MediaChecks, SoundsPlayedSinceTheLastClear) {
  const RunResult r = runOnStage(
      "expect silent /Stage/Horn\n"
      "call /Stage/Horn play\n"
      "expect played /Stage/Horn\n"
      "expect played /Stage/Horn|AudioSource\n"
      "sounds clear\n"
      "expect silent /Stage/Horn\n"
      "expect played /Stage/Horn\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "stage.scn:8: expected /Stage/Horn played since the last sounds clear, got not played\n"
            "4 passed, 1 failed\n");
}

TEST(MediaChecks, PlayedWithACountHoldsForExactlyThatMany) {
  // A count is exact, not a minimum: after two plays, 2 holds and 1 fails. A count of 0 holds once
  // the sounds are cleared.
  const RunResult r = runOnStage(
      "call /Stage/Horn play\n"
      "call /Stage/Horn play\n"
      "expect played /Stage/Horn 2\n"
      "expect played /Stage/Horn 1\n"
      "sounds clear\n"
      "expect played /Stage/Horn 0\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(
      r.out,
      "stage.scn:5: expected /Stage/Horn played 1 times since the last sounds clear, got played 2 times\n"
      "2 passed, 1 failed\n");
}

TEST(MediaChecks, AnimatorStateCameraAndLight) {
  // No frames command stands between play and the check on Open, so the new state must be readable
  // without one.
  const RunResult r = runOnStage(
      "expect anim /Stage/Door Idle\n"
      "call /Stage/Door play Open\n"
      "expect anim /Stage/Door Open\n"
      "expect camera /Stage/Camera true\n"
      "expect light /Stage/Sun false\n"
      "expect enabled /Stage/Sun Light false\n"
      "expect light /Stage/Sun true\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "stage.scn:8: expected /Stage/Sun light enabled true, got false\n5 passed, 1 failed\n");
}

TEST(MediaChecks, MaterialsSkyAndAmbientLight) {
  // The = form takes the expected value from another target, here the road itself, so it must
  // hold. The word none stands for no asset at all, which is why the messages print it bare but
  // put real asset names in quotes.
  const RunResult r = runOnStage(
      "expect texture /Stage/Road asphalt\n"
      "expect texture /Stage/Road =/Stage/Road\n"
      "expect color /Stage/Road 1 0 0 1\n"
      "expect offset /Stage/Road 0.5 0.25\n"
      "expect sky dusk\n"
      "expect ambient 0.5 0.5 0.5 1\n"
      "expect texture /Stage/Road none\n"
      "expect sky none\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "stage.scn:8: expected /Stage/Road textured none, got \"asphalt\"\n"
            "stage.scn:9: expected sky none, got \"dusk\"\n"
            "6 passed, 2 failed\n");
}

TEST(MediaChecks, AnObjectWithoutTheComponentIsAWrongTarget) {
  // The path resolves, but Horn carries a sound source and no animator. That makes the script
  // wrong (status 2) instead of a check that failed (status 1).
  const RunResult r = runOnStage("expect anim /Stage/Horn Open\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("stage.scn:2: /Stage/Horn: /Stage/Horn has no animator"), std::string::npos) << r.err;
}

TEST(UiChecks, PressTextInteractableAndFill) {
  const RunResult r = runOnStage(
      "press /Canvas/Go\n"
      "press /Canvas/Locked\n"  // not interactable: nothing happens
      "expect field Probe.speed 4\n"
      "expect text /Canvas/Go/Label \"Go\"\n"
      "expect text /Canvas/Go/Label|Text =Probe.speed\n"
      "expect interactable /Canvas/Go true\n"
      "expect interactable /Canvas/Locked false\n"
      "expect fill /Canvas/Bar 0.25\n"
      "call /Canvas/Go/Label setText 4\n"
      "expect text /Canvas/Go/Label =Probe.speed\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "stage.scn:6: expected /Canvas/Go/Label|Text showing \"4\", got \"Go\"\n6 passed, 1 failed\n");
}

}  // namespace
}  // namespace fareway::testing
