// A scene that stands still is drawn once more into the offscreen picture and
// then shown from it; whatever changes what the cameras see draws it again.
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/particle_system.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "render_fixture.hpp"

namespace fw::test {
namespace {

// A textured, lit cube under a point light, seen from 5 m down -Z.
struct StillScene {
  // Plain pointers into the loaded scene, filled by build(); a change case alters the scene
  // through them.
  Camera* camera = nullptr;
  MeshRenderer* cube = nullptr;
  Material* paint = nullptr;
  Texture* picture = nullptr;
  Light* lamp = nullptr;
  RenderSettings* settings = nullptr;
};

// The change is a bare function pointer, so a case's lambda can capture nothing and reaches the
// scene through its argument.
struct ChangeCase {
  const char* name;
  void (*change)(StillScene&);
};

// Serves plain and parameterised tests alike; GetParam() may be called only in the TEST_P ones.
class KeptScene : public RenderTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // With a spark that lives long and stands still, when asked.
  void build(bool spark = false) {
    load([&, spark](Scene& s) {
      scene.camera = &addCamera(s, {0, 0, -5}, {0, 0, 0});
      scene.camera->clear = CameraClear::SolidColor;
      scene.camera->background = {0, 0, 0.5f, 1};
      scene.settings = &s.createRoot("Settings").addComponent<SceneRenderSettings>().settings;
      scene.settings->ambientLight = {0.3f, 0.3f, 0.3f, 1};
      scene.paint = &material("paint", ShaderKind::Lit, {1, 1, 1, 1});
      scene.picture = &texture(Texture::solid("picture", 4, 4, {0.8f, 0.2f, 0.2f, 1}));
      scene.paint->setMainTexture(scene.picture);
      GameObject& cube = s.createRoot("Cube");
      scene.cube = &cube.addComponent<MeshRenderer>(&mesh(Mesh::box("cube", Vec3(2.0f))), scene.paint);
      GameObject& lamp = s.createRoot("Lamp");
      // Between the camera at z -5 and the cube at the origin, so the lamp lights the side the
      // camera sees.
      lamp.transform().setPosition({0, 0, -3});
      scene.lamp = &lamp.addComponent<Light>();
      scene.lamp->type = LightType::Point;
      scene.lamp->range = 10.0f;
      scene.lamp->color = {0.5f, 0.5f, 0.5f, 1};
      // Without the spark the scene has no particle system at all, and sparks stays null.
      if (!spark) return;
      sparks = &s.createRoot("Sparks").addComponent<ParticleSystem>();
      sparks->shape = EmitterShape::Point;
      // One particle, no further emission, no speed and 100 s of life: it neither moves nor dies
      // during the test, so only its being alive can keep the scene from being kept.
      sparks->burst = 1;
      sparks->rateOverTime = 0.0f;
      sparks->startSpeed = 0.0f;
      sparks->startLifetime = 100.0f;
    });
  }
  StillScene scene;
  ParticleSystem* sparks = nullptr;
};

TEST_F(KeptScene, AStillSceneIsShownFromItsKeptPictureAsItWasDrawn) {
  build();
  const Picture drawn = draw();
  EXPECT_FALSE(renderer->lastFrame().sceneKept);
  // Keeping takes three draws: the first as usual, the second into the kept picture, the third
  // shown from it. The other tests draw three times for the same reason.
  draw();  // the same again: drawn into the kept picture
  EXPECT_FALSE(renderer->lastFrame().sceneKept);
  const Picture kept = draw();
  EXPECT_TRUE(renderer->lastFrame().sceneKept);
  // Compared with the very first drawing, so going through the kept picture must not alter a pixel
  // beyond the threshold.
  EXPECT_EQ(kept.countChanged(drawn, 0, 0, kWidth, kHeight, 1), 0);
  EXPECT_EQ(renderer->lastFrame().scene.meshesDrawn, 1) << "a kept frame tells what its picture holds";
  EXPECT_EQ(renderer->lastFrame().cameras, 1);
}

TEST_P(KeptScene, WhatChangesThePictureDrawsItAgain) {
  build();
  draw();
  draw();
  const Picture before = draw();
  // Stops here if the scene was not kept, since a redraw after the change would then prove
  // nothing.
  ASSERT_TRUE(renderer->lastFrame().sceneKept);
  GetParam().change(scene);
  const Picture after = draw();
  EXPECT_FALSE(renderer->lastFrame().sceneKept);
  // The pixels must differ as well: a redraw that showed the old state would pass the check above.
  EXPECT_GT(after.countChanged(before, 0, 0, kWidth, kHeight, 8), 100);
}

// Each case changes one thing the picture depends on. A new case needs an effect large enough to
// alter more than 100 pixels from this camera.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptScene,
    ::testing::Values(ChangeCase{"MaterialColour",
                                 [](StillScene& s) {
                                   // The material stays the same object; only its contents change,
                                   // so comparing pointers would miss it.
                                   s.paint->color = {0.2f, 1, 0.2f, 1};
                                 }},
                      ChangeCase{"TexturePixels",
                                 [](StillScene& s) {
                                   // Fills the whole 4 by 4 texture in place, so the material
                                   // still holds the same texture with other pixels.
                                   s.picture->fillRect(0, 0, 4, 4, {0.1f, 0.1f, 0.9f, 1});
                                 }},
                      ChangeCase{"ObjectMoved",
                                 [](StillScene& s) {
                                   s.cube->transform().setPosition({1.5f, 0, 0});
                                 }},
                      ChangeCase{"ObjectHidden",
                                 [](StillScene& s) { s.cube->gameObject().setActive(false); }},
                      ChangeCase{"CameraTurned",
                                 [](StillScene& s) {
                                   s.camera->transform().lookAt({1.5f, 0.5f, 0});
                                 }},
                      ChangeCase{"CameraWidened", [](StillScene& s) { s.camera->fieldOfView = 100.0f; }},
                      ChangeCase{"Background",
                                 [](StillScene& s) {
                                   s.camera->background = {0.9f, 0.9f, 0, 1};
                                 }},
                      ChangeCase{"LampBrighter", [](StillScene& s) { s.lamp->intensity = 3.0f; }},
                      ChangeCase{"LampMoved",
                                 [](StillScene& s) {
                                   s.lamp->transform().setPosition({3, 3, -2});
                                 }},
                      ChangeCase{"Ambient",
                                 [](StillScene& s) {
                                   s.settings->ambientLight = {0.9f, 0.9f, 0.9f, 1};
                                 }},
                      ChangeCase{"Fog",
                                 [](StillScene& s) {
                                   // The camera is 5 from the cube's centre, so a fog end of 5
                                   // puts the green well onto the cube.
                                   s.settings->fog = FogMode::Linear;
                                   s.settings->fogColor = {0, 1, 0, 1};
                                   s.settings->fogEnd = 5.0f;
                                 }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(KeptScene, ASizeChangeDrawsItAgainAtTheNewSize) {
  build();
  draw();
  draw();
  draw();
  ASSERT_TRUE(renderer->lastFrame().sceneKept);
  // 50 is a percentage: the scene scale checked below is 0.5.
  media.world.setResolution(50);
  draw();
  EXPECT_FALSE(renderer->lastFrame().sceneKept);
  EXPECT_FLOAT_EQ(renderer->lastFrame().sceneScale, 0.5f);
}

TEST_F(KeptScene, LiveParticlesAreNeverKept) {
  build(true);
  // Runs the particle system so that its burst goes off; the count is asserted, as without a live
  // spark the loop would test nothing.
  runtime.frame(kFrame);
  ASSERT_EQ(sparks->particleCount(), 1u);
  // Three draws are enough for a still scene to be kept, so the third would show a wrongly kept
  // spark.
  for (int i = 0; i < 3; ++i) {
    draw();
    EXPECT_FALSE(renderer->lastFrame().sceneKept);
  }
  // Clears as well as stops: with emission merely ended, the spark would live on for its 100 s.
  sparks->stop(ParticleStop::StopEmittingAndClear);
  draw();
  draw();
  draw();
  EXPECT_TRUE(renderer->lastFrame().sceneKept) << "once they are gone it stands still again";
}

}  // namespace
}  // namespace fw::test
