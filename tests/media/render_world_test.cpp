/*
 * Checks what the render world offers for drawing: the cameras, lights and renderers that are
 * enabled on active objects, and the render settings of the current scene. Each test loads a scene
 * of its own, switches components or objects on and off, and reads the lists again. The settings
 * tests load twice, to show that changes made while a scene runs end with that scene. The last
 * test checks the camera's matrices by sending known points through them.
 */
#include <gtest/gtest.h>

#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "media_fixture.hpp"

namespace fw::test {
namespace {

class RenderWorldTest : public MediaTest {
 protected:
  // The skies belong to the asset store, not to a scene, so the same pointers stay usable across
  // the loads in a test.
  RenderWorldTest() {
    night = &media.assets.add(std::make_unique<Material>("NightSky", ShaderKind::Sky));
    day = &media.assets.add(std::make_unique<Material>("DaySky", ShaderKind::Sky));
  }
  Material* night = nullptr;
  Material* day = nullptr;
};

TEST_F(RenderWorldTest, CamerasDrawWhileEnabledAndActiveInDepthOrder) {
  load([](Scene& s) {
    // Created in the opposite order to the expected one, so a list in order of creation would
    // fail.
    s.createRoot("Chase").addComponent<Camera>().depth = 1.0f;
    s.createRoot("Stop").addComponent<Camera>().depth = -1.0f;
    GameObject& hidden = s.createRoot("Garage");
    hidden.addComponent<Camera>();
    hidden.setActive(false);
  });
  Scene& scene = *runtime.activeScene();
  auto* chase = scene.find("Chase")->getComponent<Camera>();
  auto* stop = scene.find("Stop")->getComponent<Camera>();
  EXPECT_EQ(media.world.camerasByDepth(), (std::vector<Camera*>{stop, chase}));

  chase->setEnabled(false);
  EXPECT_FALSE(chase->enabled());
  EXPECT_EQ(media.world.cameras(), std::vector<Camera*>{stop});

  scene.find("Garage")->setActive(true);
  // Chase is still disabled, so the two are Stop and Garage.
  EXPECT_EQ(media.world.cameras().size(), 2u);
  runtime.destroy(*scene.find("Stop"));
  // The destroyed camera is looked for only after a full frame has run.
  runtime.frame(kFrame);
  EXPECT_EQ(media.world.cameras(), std::vector<Camera*>{scene.find("Garage")->getComponent<Camera>()});
}

TEST_F(RenderWorldTest, ADisabledLightOnAnActiveObjectDoesNotShine) {
  load([](Scene& s) {
    Light& sun = s.createRoot("Light1").addComponent<Light>();
    sun.transform().setEulerAngles(Vec3(90, 0, 0));
    s.createRoot("Lamp").addComponent<Light>().type = LightType::Point;
  });
  auto* sun = runtime.activeScene()->find("Light1")->getComponent<Light>();
  EXPECT_NEAR(sun->direction().y, -1.0f, 1e-5f) << "pitched 90 degrees, it shines straight down";
  sun->setEnabled(false);
  // The component alone is off; its object stays active.
  EXPECT_TRUE(sun->gameObject().activeSelf());
  ASSERT_EQ(media.world.lights().size(), 1u);
  EXPECT_EQ(media.world.lights()[0]->gameObject().name(), "Lamp");
}

TEST_F(RenderWorldTest, RenderersJoinWhileEnabled) {
  Mesh& box = media.assets.add(Mesh::box("Crate", Vec3(1.0f)));
  load([&](Scene& s) { s.createRoot("Crate").addComponent<MeshRenderer>(&box, nullptr); });
  auto* r = runtime.activeScene()->find("Crate")->getComponent<MeshRenderer>();
  EXPECT_EQ(media.world.renderers(), std::vector<MeshRenderer*>{r});
  r->transform().setPosition(Vec3(10, 0, 0));
  r->transform().setLocalScale(Vec3(2.0f));
  // A unit cube scaled by 2 reaches 1 unit either side of x = 10. No frame runs after the move, so
  // the bounds must come from the current transform.
  EXPECT_NEAR(r->worldBounds().min.x, 9.0f, 1e-4f);
  EXPECT_NEAR(r->worldBounds().max.x, 11.0f, 1e-4f);
  r->gameObject().setActive(false);
  EXPECT_TRUE(media.world.renderers().empty());
}

TEST_F(RenderWorldTest, ASceneWithoutSettingsStartsFromTheDefaultsEveryLoad) {
  load([](Scene& s) { s.createRoot("Level"); });
  RenderSettings& settings = media.world.renderSettings();
  EXPECT_EQ(settings.skybox.get(), nullptr);
  // Held by value, because the write through settings below would change a reference too.
  const Color defaultAmbient = settings.ambientLight;
  settings.skybox.reset(night);
  settings.ambientLight = Color{0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(media.world.renderSettings().skybox.get(), night);

  load([](Scene& s) { s.createRoot("Menu"); }, "Second");
  // Asked for again instead of using the reference from above, which belongs to the first scene.
  EXPECT_EQ(media.world.renderSettings().skybox.get(), nullptr);
  EXPECT_EQ(media.world.renderSettings().ambientLight, defaultAmbient);
}

TEST_F(RenderWorldTest, ASceneCarriesItsOwnSettingsAndTheyGoWithIt) {
  load([&](Scene& s) {
    auto& own = s.createRoot("Environment").addComponent<SceneRenderSettings>();
    own.settings.skybox.reset(day);
    own.settings.fog = FogMode::Linear;
  });
  EXPECT_EQ(media.world.renderSettings().skybox.get(), day);
  // The write goes to the settings held by the scene's own component, which is why settingsOf()
  // sees it as well.
  media.world.renderSettings().skybox.reset(night);  // the night set-up of one level
  ASSERT_NE(RenderWorld::settingsOf(*runtime.activeScene()), nullptr);
  EXPECT_EQ(RenderWorld::settingsOf(*runtime.activeScene())->skybox.get(), night);

  // Reloading builds the scene afresh: day again.
  load([&](Scene& s) {
    auto& own = s.createRoot("Environment").addComponent<SceneRenderSettings>();
    own.settings.skybox.reset(day);
  });
  EXPECT_EQ(media.world.renderSettings().skybox.get(), day);
  // This second build leaves fog alone, so Off shows that Linear was not carried over from the
  // first.
  EXPECT_EQ(media.world.renderSettings().fog, FogMode::Off);
}

TEST_F(RenderWorldTest, ACameraViewLooksAlongItsForwardAxis) {
  load([](Scene& s) { s.createRoot("Cam").addComponent<Camera>(); });
  auto* cam = runtime.activeScene()->find("Cam")->getComponent<Camera>();
  cam->transform().setPosition(Vec3(0, 0, -10));
  const Mat4 view = cam->viewMatrix();
  // From z = -10, looking along +Z, the world's origin is 10 units ahead. The view turns that into
  // -10 without mirroring x, as the next point shows.
  const Vec4 ahead = view * Vec4(0, 0, 0, 1);
  EXPECT_NEAR(ahead.z, -10.0f, 1e-4f) << "GL eyes look down -Z";
  const Vec4 right = view * Vec4(1, 2, 0, 1);
  EXPECT_GT(right.x, 0.0f) << "the world's right stays right on screen";
  EXPECT_GT(right.y, 0.0f);

  cam->transform().setEulerAngles(Vec3(0, 90, 0));  // now looking along +X
  // The camera is still at (0, 0, -10), so this point is 5 units straight ahead along +X.
  const Vec4 side = cam->viewMatrix() * Vec4(5, 0, -10, 1);
  EXPECT_NEAR(side.z, -5.0f, 1e-4f);
  EXPECT_NEAR(side.x, 0.0f, 1e-4f);

  // The point is given in eye space, 5 units ahead on the axis. After the divide by w it must be
  // centred and have a depth inside GL's range of -1 to 1, that is, between the near and far
  // planes.
  const Vec4 clip = cam->projectionMatrix(16.0f / 9.0f) * Vec4(0, 0, -5, 1);
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

}  // namespace
}  // namespace fw::test
