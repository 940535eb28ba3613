/*
 * Builds small scenes, draws them and checks the pixels or the renderer's counters, for cameras,
 * lights, fog, sky, blending, culling and particles. A test passes load() a function that creates
 * the objects, calls draw() and then measures small blocks of pixels, with a tolerance where
 * rounding may differ. lastFrame() tells of the latest draw, so its counters are read before the
 * next one. Materials, meshes and textures belong to the fixture's media assets and outlast a
 * scene, so a test that loads twice can use them again.
 */
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/particle_system.hpp"
#include "engine/media/render_world.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "engine/ui/image.hpp"
#include "render_fixture.hpp"

namespace fw::test {
namespace {

class SceneDrawing : public RenderTest {
 protected:
  // A 2 m cube at the origin seen from 5 m down -Z.
  MeshRenderer& cube(Scene& s, Material& m, const Vec3& at = Vec3(0.0f)) {
    GameObject& o = s.createRoot("Cube");
    o.transform().setPosition(at);
    return o.addComponent<MeshRenderer>(cubeMesh(), &m);
  }
  Mesh* cubeMesh() {
    // The mesh is added once and found by its name after that, so the cubes of a test share it.
    if (Mesh* m = media.assets.mesh("cube")) return m;
    return &mesh(Mesh::box("cube", Vec3(2.0f)));
  }
  Light& light(Scene& s, LightType type, const Vec3& position, const Vec3& forward, const Color& c) {
    GameObject& o = s.createRoot("Light");
    o.transform().setPosition(position);
    // lookAt() takes a point, not a direction, so the direction is added to the position.
    o.transform().lookAt(position + forward);
    Light& l = o.addComponent<Light>();
    l.type = type;
    l.color = c;
    return l;
  }
  // Each call creates another settings object, so a scene calls this once and keeps the reference
  // if it has more than one value to set.
  RenderSettings& settings(Scene& s) { return s.createRoot("Settings").addComponent<SceneRenderSettings>().settings; }
  // A block of 8 x 8 pixels by default; a smaller half suits objects that cover little of the
  // picture.
  Vec4 centre(const Picture& p, int half = 4) { return p.mean(p.width / 2 - half, p.height / 2 - half, 2 * half, 2 * half); }
};

TEST_F(SceneDrawing, WithoutACameraTheScreenIsBlack) {
  load([&](Scene& s) { cube(s, material("red", ShaderKind::Unlit, {1, 0, 0, 1})); });
  const Picture p = draw();
  // A tolerance of 0 over the whole window: no pixel of the cube may show, nor any other colour.
  EXPECT_EQ(p.countDiffering(0, 0, p.width, p.height, kBlack, 0), 0);
  EXPECT_EQ(renderer->lastFrame().cameras, 0);
}

TEST_F(SceneDrawing, ACameraClearsToItsBackgroundAndDrawsAnUnlitMeshInItsColour) {
  load([&](Scene& s) {
    Camera& c = addCamera(s, {0, 0, -5}, {0, 0, 0});
    c.clear = CameraClear::SolidColor;
    c.background = {0, 0, 1, 1};
    cube(s, material("red", ShaderKind::Unlit, {1, 0, 0, 1}));
  });
  const Picture p = draw();
  EXPECT_EQ(p.countDiffering(0, 0, 8, 8, {0, 0, 255, 255}, 2), 0) << "corner shows the background";
  const Vec4 c = centre(p);
  EXPECT_GT(c.r, 250.0f);
  EXPECT_LT(c.g + c.b, 5.0f);
  // The counter shows that the red comes from one mesh, drawn once.
  EXPECT_EQ(renderer->lastFrame().scene.meshesDrawn, 1);
}

// At a lower resolution the scene is drawn smaller and scaled up onto the
// window, so edges soften; the UI over it stays at the window's pixels.
TEST_F(SceneDrawing, ALowerResolutionScalesTheSceneUpAndLeavesTheUiSharp) {
  load([&](Scene& s) {
    Camera& c = addCamera(s, {0, 0, -5}, {0, 0, 0});
    c.clear = CameraClear::SolidColor;
    c.background = {0, 0, 1, 1};
    cube(s, material("red", ShaderKind::Unlit, {1, 0, 0, 1}));
    addBox(addCanvas(s), "Line", 20, 30, 1, 100).addComponent<Image>(Color{1, 1, 1, 1});
  });
  const Picture full = draw();
  EXPECT_FLOAT_EQ(renderer->lastFrame().sceneScale, 1.0f);
  // The resolution is given in percent: 50 makes the scale 0.5, so the scene is drawn at 160 x 120
  // for a window of 320 x 240.
  media.world.setResolution(50);
  const Picture half = draw();
  EXPECT_FLOAT_EQ(renderer->lastFrame().sceneScale, 0.5f);

  EXPECT_GT(centre(half).r, 250.0f) << "the scene is drawn";
  EXPECT_EQ(half.countDiffering(0, 0, 8, 8, {0, 0, 255, 255}, 2), 0) << "and fills the window";
  EXPECT_GT(full.countChanged(half, 0, 0, kWidth, kHeight, 8), 0) << "the cube's edges are softer";
  // The three columns are the line at x = 20 and one neighbour on either side, so a line smeared
  // sideways by the scaling would show here.
  EXPECT_EQ(half.countChanged(full, 19, 30, 3, 100, 2), 0) << "the UI line is as sharp as before";
}

struct SunCase {
  const char* name;
  Vec3 travels;       // the way the light shines
  float brightness;   // expected red of the face seen, 0..255
};

// Adds a table of cases to the drawing fixture; each case runs as a test of its own, with a fresh
// runtime, window and renderer.
class SunLight : public SceneDrawing, public ::testing::WithParamInterface<SunCase> {};

// The visible face looks towards -Z, so the light adds the z part of its direction where that is
// positive. At sixty degrees this is 0.5, and with the ambient 0.1 the red is 0.6 * 255 = 153. A
// light from behind has a negative z part and adds nothing, which leaves 0.1 * 255 = 25.5.
TEST_P(SunLight, ShadesTheFaceByItsAngleToTheLight) {
  load([&](Scene& s) {
    addCamera(s, {0, 0, -5}, {0, 0, 0}).clear = CameraClear::SolidColor;
    settings(s).ambientLight = {0.1f, 0.1f, 0.1f, 1.0f};
    light(s, LightType::Directional, {0, 10, 0}, GetParam().travels, {1, 1, 1, 1});
    cube(s, material("red", ShaderKind::Lit, {1, 0, 0, 1}));
  });
  const Vec4 c = centre(draw());
  EXPECT_NEAR(c.r, GetParam().brightness, 8.0f);
  EXPECT_LT(c.g, 3.0f);
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Table, SunLight,
    ::testing::Values(SunCase{"headOn", {0, 0, 1}, 255.0f},                        // 0.1 + 1, clamped
                      SunCase{"fromBehind", {0, 0, -1}, 0.1f * 255.0f},           // ambient only
                      SunCase{"atSixtyDegrees", {0, -0.8660254f, 0.5f}, 0.6f * 255.0f}),  // 0.1 + cos 60
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDrawing, APointLightLightsWhatIsNearItWithinItsRange) {
  load([&](Scene& s) {
    addCamera(s, {0, 0, -5}, {0, 0, 0}).clear = CameraClear::SolidColor;
    // With no ambient light, whatever is bright on the wall comes from the point light.
    settings(s).ambientLight = {0, 0, 0, 1};
    GameObject& wall = s.createRoot("Wall");
    wall.transform().setEulerAngles({-90, 0, 0});  // the plane faces the camera
    wall.addComponent<MeshRenderer>(&mesh(Mesh::plane("wall", 6, 6, 8)), &material("white", ShaderKind::Lit, {}));
    Light& l = light(s, LightType::Point, {-1.5f, 0, -0.5f}, {0, 0, 1}, {1, 1, 1, 1});
    // The light is 0.5 m in front of the wall, so a range of 2 m reaches sqrt(4 - 0.25) = 1.94 m
    // along it, from x = -1.5 to about x = 0.44. The dark block measured below has to lie to the
    // right of that.
    l.range = 2.0f;
  });
  const Picture p = draw();
  const Vec4 near = p.mean(p.width / 2 - 40, p.height / 2 - 3, 6, 6);
  const Vec4 far = p.mean(p.width / 2 + 40, p.height / 2 - 3, 6, 6);
  EXPECT_GT(near.r, 60.0f) << "lit beside the light";
  EXPECT_LT(far.r, 2.0f) << "dark beyond its range";
}

TEST_F(SceneDrawing, OnlyTheMeshesAPointLightReachesAreLitByIt) {
  load([&](Scene& s) {
    addCamera(s, {0, 0, -12}, {0, 0, 0}).clear = CameraClear::SolidColor;
    settings(s).ambientLight = {0, 0, 0, 1};
    Material& white = material("white", ShaderKind::Lit, {});
    cube(s, white, {-3, 0, 0});
    cube(s, white, {3, 0, 0});
    // The light is 1 m in front of the left cube's face, while the right cube begins at x = 2, 5 m
    // to the side and well out of the 2.5 m range.
    light(s, LightType::Point, {-3, 0, -2}, {0, 0, 1}, {1, 1, 1, 1}).range = 2.5f;
  });
  const Picture p = draw();
  EXPECT_GT(p.mean(p.width / 2 - 52, p.height / 2 - 3, 6, 6).r, 40.0f) << "the cube beside the light";
  EXPECT_LT(p.mean(p.width / 2 + 46, p.height / 2 - 3, 6, 6).r, 2.0f) << "the one out of its range";
  EXPECT_EQ(renderer->lastFrame().scene.meshesDrawn, 2);
  // The pixels alone would also be dark if the light were computed for both cubes; this counter
  // shows that it was applied to one draw.
  EXPECT_EQ(renderer->lastFrame().scene.pointLitDraws, 1);
}

struct FarCase {
  const char* name;
  bool hasFarMesh;
  float farDistance;  // metres; the cube's near face is 7 m from the camera
  bool drawsFarMesh;
};

class FarStandIn : public SceneDrawing, public ::testing::WithParamInterface<FarCase> {};

// The far stand-in (a small box here) is drawn only beyond its distance.
TEST_P(FarStandIn, IsDrawnOnlyBeyondItsDistance) {
  const FarCase& c = GetParam();
  // The material and the small mesh are made outside the lambda because that runs twice, and both
  // scenes use the same ones.
  Material& red = material("red", ShaderKind::Unlit, {1, 0, 0, 1});
  Mesh& small = mesh(Mesh::box("small", Vec3(0.5f)));
  auto redPixels = [&](bool withFar, float farDistance) {
    load([&](Scene& s) {
      Camera& cam = addCamera(s, {0, 0, -8}, {0, 0, 0});
      cam.clear = CameraClear::SolidColor;
      cam.background = {0, 0, 0, 1};
      MeshRenderer& r = cube(s, red);
      if (withFar) r.farMesh.reset(&small);
      // The camera is 7 m from the cube's near face and 8 m from its middle. Both lie between the
      // table's distances of 5 and 20, so the cases do not depend on which of the two is compared.
      r.farDistance = farDistance;
    });
    const Picture p = draw();
    // countDiffering counts the pixels that are not red, so the red ones are the rest of the
    // picture.
    return p.width * p.height - p.countDiffering(0, 0, p.width, p.height, {255, 0, 0, 255}, 8);
  };
  const int whole = redPixels(false, 0.0f);
  const int seen = redPixels(c.hasFarMesh, c.farDistance);
  ASSERT_GT(whole, 100);
  if (c.drawsFarMesh) {
    EXPECT_GT(seen, 0);
    // The small box is 0.5 m wide against 2 m, a quarter in each direction, so it covers about a
    // sixteenth of the area; an eighth leaves room for edges.
    EXPECT_LT(seen, whole / 8);
  } else {
    // Exact equality holds because both pictures come from the same mesh, camera and material.
    EXPECT_EQ(seen, whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FarStandIn,
                         ::testing::Values(FarCase{"nearer_than_its_distance", true, 20.0f, false},
                                           FarCase{"beyond_its_distance", true, 5.0f, true},
                                           FarCase{"without_a_stand_in", false, 5.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDrawing, TheMainTextureAndItsOffsetPlaceThePicture) {
  // Left half red, right half blue; an offset of half the width swaps them.
  auto picture = [&](float offset) {
    load([&, offset](Scene& s) {
      addCamera(s, {0, 0, -2.5f}, {0, 0, 0}).clear = CameraClear::SolidColor;
      Texture* t = media.assets.texture("halves");
      // The builder runs once for each offset, but the texture stays in the assets after the
      // first, so the second run finds it there.
      if (t == nullptr) {
        t = &texture(Texture::stripes("halves", 2, 2, {1, 0, 0, 1}, {0, 0, 1, 1}, 1, true));
        // Nearest filtering keeps the two colours unmixed, so that the pixels can be compared
        // exactly below.
        t->filter = TextureFilter::Nearest;
      }
      // The offset is part of the name, so each picture gets a material of its own.
      Material& m = material("halves " + std::to_string(offset), ShaderKind::Unlit, {});
      m.setMainTexture(t);
      m.setMainTextureOffset({offset, 0.0f});
      cube(s, m);
    });
    return draw();
  };
  const Picture plain = picture(0.0f);
  const Picture shifted = picture(0.5f);
  const int y = plain.height / 2;
  const Rgba8 leftPlain = plain.at(plain.width / 2 - 20, y);
  const Rgba8 rightPlain = plain.at(plain.width / 2 + 20, y);
  // Exactly one of the two pixels may be red; which side it is on is left open, since the swap is
  // what matters.
  EXPECT_NE(leftPlain.r > 128, rightPlain.r > 128) << "the two halves differ";
  EXPECT_EQ(channelDistance(shifted.at(shifted.width / 2 - 20, y), rightPlain), 0);
  EXPECT_EQ(channelDistance(shifted.at(shifted.width / 2 + 20, y), leftPlain), 0);
}

struct FogCase {
  const char* name;
  FogMode mode;
  float distance;   // metres from the camera to the cube's face
  float fogShare;   // how much of the pixel is fog colour
};

// The expected share is how far the fog colour has replaced the surface's own, from 0 for none to
// 1 for all.
class Fog : public SceneDrawing, public ::testing::WithParamInterface<FogCase> {};

TEST_P(Fog, BlendsDistantSurfacesIntoTheFogColour) {
  const FogCase& c = GetParam();
  load([&](Scene& s) {
    // The cube reaches 1 m from its middle towards the camera, so the extra metre puts its face at
    // exactly the case's distance.
    addCamera(s, {0, 0, -(c.distance + 1.0f)}, {0, 0, 0}).clear = CameraClear::SolidColor;
    RenderSettings& r = settings(s);
    r.fog = c.mode;
    // The fog is pure green and the cube pure red, so the green channel shows the fog's share and
    // the red one what is left of the surface.
    r.fogColor = {0, 1, 0, 1};
    r.fogStart = 0.0f;
    r.fogEnd = 20.0f;
    r.fogDensity = 0.1f;
    cube(s, material("red", ShaderKind::Unlit, {1, 0, 0, 1}));
  });
  // Just 2 x 2 pixels are averaged, because the cube is small in the picture when it is 30 m away.
  const Vec4 px = centre(draw(), 1);
  EXPECT_NEAR(px.g, 255.0f * c.fogShare, 10.0f);
  EXPECT_NEAR(px.r, 255.0f * (1.0f - c.fogShare), 10.0f);
}

// Linear fog at 10 m of 20 gives 10/20 = 0.5, and at 30 m it is held at 1. Exponential fog leaves
// e^(-0.1 * 10) = 0.3679 of the surface, so the fog's share is 0.6321 and the green about 161.
INSTANTIATE_TEST_SUITE_P(Table, Fog,
                         ::testing::Values(FogCase{"off", FogMode::Off, 15.0f, 0.0f},
                                           FogCase{"linearHalfWay", FogMode::Linear, 10.0f, 0.5f},
                                           FogCase{"linearBeyondTheEnd", FogMode::Linear, 30.0f, 1.0f},
                                           FogCase{"exponential", FogMode::Exponential, 10.0f, 1.0f - 0.3679f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FogCullCase {
  const char* name;
  FogMode mode;
  float distance;  // metres ahead of the camera to the box's near face
  float height;    // metres
  bool drawn;
  float across = 0.0f;  // metres to the right of the view's middle
};

// A mesh is left out when it is both small and past the point where the fog hides it. The tall box
// at 200 m is drawn although it lies beyond the fog's end, and without fog the small one at 200 m
// is drawn as well.
class FogCulling : public SceneDrawing, public ::testing::WithParamInterface<FogCullCase> {};

TEST_P(FogCulling, LeavesOutOnlySmallMeshesWhollyInTheFog) {
  const FogCullCase& c = GetParam();
  load([&](Scene& s) {
    Camera& camera = addCamera(s, {0, 0, 0}, {0, 0, 10});
    camera.clear = CameraClear::SolidColor;
    // The wide view keeps the box that stands 14 m to the side in the picture; otherwise it could
    // be culled for being out of view, and the case would say nothing about fog.
    camera.fieldOfView = 90.0f;  // 20 m to either side at 15 m ahead
    RenderSettings& r = settings(s);
    r.fog = c.mode;
    r.fogStart = 0.0f;
    r.fogEnd = 20.0f;
    r.fogDensity = 0.1f;  // e^-x under 1/256 past 55 m
    Mesh& box = mesh(Mesh::box("box " + std::string(c.name), Vec3(1.0f, c.height, 1.0f)));
    GameObject& o = s.createRoot("Box");
    // The box is 1 m deep, so half a metre more puts its near face at the case's distance.
    o.transform().setPosition({c.across, 0, c.distance + 0.5f});
    o.addComponent<MeshRenderer>(&box, &material("red", ShaderKind::Unlit, {1, 0, 0, 1}));
  });
  draw();
  // The scene holds a single mesh, so it is counted either as drawn or as culled.
  EXPECT_EQ(renderer->lastFrame().scene.meshesDrawn, c.drawn ? 1 : 0);
  EXPECT_EQ(renderer->lastFrame().scene.meshesCulled, c.drawn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, FogCulling,
                         ::testing::Values(FogCullCase{"smallInsideLinearFog", FogMode::Linear, 15.0f, 1.0f, true},
                                           FogCullCase{"smallPastTheLinearEnd", FogMode::Linear, 200.0f, 1.0f, false},
                                           FogCullCase{"tallPastTheLinearEnd", FogMode::Linear, 200.0f, 5.0f, true},
                                           FogCullCase{"smallInsideThickFog", FogMode::Exponential, 40.0f, 0.3f, true},
                                           FogCullCase{"smallPastThickFog", FogMode::Exponential, 100.0f, 0.3f, false},
                                           FogCullCase{"smallWithoutFog", FogMode::Off, 200.0f, 1.0f, true},
                                           // 21 m away, but the fog goes by the 15 m ahead.
                                           FogCullCase{"smallAsideInsideLinearFog", FogMode::Linear, 15.0f, 0.1f, true,
                                                       14.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fog goes by the distance ahead, so a wall facing the camera is one
// shade from its middle out to the edges of the view.
TEST_F(SceneDrawing, FogIsEvenAcrossAWallFacingTheCamera) {
  load([&](Scene& s) {
    Camera& c = addCamera(s, {0, 0, 0}, {0, 0, 10});
    c.clear = CameraClear::SolidColor;
    // At 10 m ahead this shows 10 m up and down and 13.3 m to either side, which the 100 m wall
    // fills.
    c.fieldOfView = 90.0f;
    RenderSettings& r = settings(s);
    r.fog = FogMode::Linear;
    r.fogColor = {0, 0, 1, 1};
    r.fogStart = 0.0f;
    r.fogEnd = 20.0f;
    Mesh& wall = mesh(Mesh::box("wall", Vec3(100.0f, 100.0f, 1.0f)));
    GameObject& o = s.createRoot("Wall");
    // Half the wall's depth of 1 m is taken off, so its face is 10 m away, half of the fog's 20 m.
    o.transform().setPosition({0, 0, 10.5f});
    o.addComponent<MeshRenderer>(&wall, &material("red", ShaderKind::Unlit, {1, 0, 0, 1}));
  });
  const Picture p = draw();
  const Vec4 middle = centre(p);
  const Vec4 edge = p.mean(2, p.height / 2 - 2, 4, 4);
  EXPECT_NEAR(middle.r, 128.0f, 6.0f) << "half way to the fog's end";
  // In a straight line the wall's edge is sqrt(10 * 10 + 13.3 * 13.3) = 16.7 m away. Fog that went
  // by that distance would cover 0.83 of it and leave a red of about 43, not 128.
  EXPECT_NEAR(edge.r, middle.r, 4.0f);
  EXPECT_NEAR(edge.b, middle.b, 4.0f);
}

TEST_F(SceneDrawing, TheSkyMaterialFillsTheBackgroundTopRowAtTheZenith) {
  load([&](Scene& s) {
    // The camera looks level, so the horizon is in the middle row and the top edge is 45 degrees
    // up. That is not the zenith itself, which is why the checks for top and bottom ask just which
    // colour is stronger.
    addCamera(s, {0, 0, 0}, {0, 0, 10}).fieldOfView = 90.0f;
    Material& sky = material("sky", ShaderKind::Sky, {});
    sky.setMainTexture(&texture(Texture::gradient("sky", 4, 64, {0, 0, 1, 1}, {0, 1, 0, 1})));
    settings(s).skybox.reset(&sky);
  });
  const Picture p = draw();
  const Vec4 top = p.mean(p.width / 2, 1, 2, 2);
  const Vec4 horizon = p.mean(p.width / 2, p.height / 2, 2, 2);
  const Vec4 bottom = p.mean(p.width / 2, p.height - 3, 2, 2);
  EXPECT_GT(top.b, top.g) << "looking up: the top of the texture";
  // Half way down the gradient blue and green are mixed in equal parts.
  EXPECT_NEAR(horizon.b, horizon.g, 12.0f) << "the horizon: the middle row";
  EXPECT_GT(bottom.g, bottom.b) << "looking down: the bottom";
}

struct SkyTurnCase {
  const char* name;
  Vec3 looking;  // the camera's forward
  int quarter;   // the quarter of the texture's width seen at the centre
};

// The four directions are diagonals, each 45 degrees past the start of its quarter. The first is
// an eighth of the way round, column 2 of 16, in the middle of columns 0 to 3, so a small error in
// the angle does not reach the next colour.
class SkyAround : public SceneDrawing, public ::testing::WithParamInterface<SkyTurnCase> {};

// Round the horizon the texture runs once across its width, from due -Z
// through -X, +Z and +X back to -Z.
TEST_P(SkyAround, EachDirectionShowsItsPartOfTheTexture) {
  const Color quarters[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  auto t = std::make_unique<Texture>("quarters", 16, 4);
  for (int x = 0; x < 16; ++x) {
    // Each quarter is 4 texels wide: x / 4 gives 0 for columns 0 to 3 and 3 for columns 12 to 15.
    for (int y = 0; y < 4; ++y) t->setPixel(x, y, quarters[x / 4]);
  }
  t->filter = TextureFilter::Nearest;
  Texture& picture = texture(std::move(t));
  load([&](Scene& s) {
    // The camera stands at the origin, so the point it looks at is also its direction.
    addCamera(s, {0, 0, 0}, GetParam().looking).fieldOfView = 30.0f;
    Material& sky = material("sky", ShaderKind::Sky, {});
    sky.setMainTexture(&picture);
    settings(s).skybox.reset(&sky);
  });
  const Vec4 c = centre(draw());
  const Color& want = quarters[GetParam().quarter];
  EXPECT_NEAR(c.r, want.r * 255.0f, 3.0f);
  EXPECT_NEAR(c.g, want.g * 255.0f, 3.0f);
  EXPECT_NEAR(c.b, want.b * 255.0f, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SkyAround,
                         ::testing::Values(SkyTurnCase{"minusXminusZ", {-1, 0, -1}, 0},
                                           SkyTurnCase{"minusXplusZ", {-1, 0, 1}, 1},
                                           SkyTurnCase{"plusXplusZ", {1, 0, 1}, 2},
                                           SkyTurnCase{"plusXminusZ", {1, 0, -1}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDrawing, CamerasDrawByDepthIntoTheirViewportsAndDisabledOnesNotAtAll) {
  load([&](Scene& s) {
    Camera& back = addCamera(s, {0, 0, -5}, {0, 0, 0});
    back.clear = CameraClear::SolidColor;
    back.background = {1, 0, 0, 1};
    // The camera with the lower depth draws first and fills the window with red; the next one then
    // clears just its own part to green. In the reverse order the red would cover everything.
    back.depth = -1.0f;
    Camera& right = addCamera(s, {0, 0, -5}, {0, 0, 0});
    right.clear = CameraClear::SolidColor;
    right.background = {0, 1, 0, 1};
    right.depth = 1.0f;
    // The viewport is given in fractions of the window as left, bottom, width and height, so this
    // is the right half, columns 160 to 319.
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    Camera& off = addCamera(s, {0, 0, -5}, {0, 0, 0});
    off.clear = CameraClear::SolidColor;
    off.background = {0, 0, 1, 1};
    // With the highest depth this camera would draw last and turn the whole window blue if being
    // disabled did not keep it out.
    off.depth = 5.0f;
    off.setEnabled(false);
  });
  const Picture p = draw();
  EXPECT_EQ(p.countDiffering(0, 0, p.width / 2, p.height, {255, 0, 0, 255}, 2), 0);
  EXPECT_EQ(p.countDiffering(p.width / 2, 0, p.width / 2, p.height, {0, 255, 0, 255}, 2), 0);
  EXPECT_EQ(renderer->lastFrame().cameras, 2);
}

TEST_F(SceneDrawing, ATransparentMaterialBlendsOverWhatIsBehind) {
  load([&](Scene& s) {
    addCamera(s, {0, 0, -5}, {0, 0, 0}).clear = CameraClear::SolidColor;
    Material& glass = material("glass", ShaderKind::Unlit, {1, 1, 1, 0.5f});
    // The alpha of 0.5 is there to be blended; the material is also switched to the transparent
    // mode for it.
    glass.blend = BlendMode::Transparent;
    cube(s, glass);
  });
  const Vec4 c = centre(draw());
  // White gives 127.5 and the background 24.2, together about 152.
  EXPECT_NEAR(c.r, 0.5f * 255.0f + 0.5f * 0.19f * 255.0f, 6.0f);  // over the camera's default background
}

TEST_F(SceneDrawing, AMirroredObjectStillShowsItsOutsideAndHiddenOnesAreCulled) {
  load([&](Scene& s) {
    addCamera(s, {0, 0, -5}, {0, 0, 0}).clear = CameraClear::SolidColor;
    // A negative scale on one axis reverses the order in which a triangle's corners appear on the
    // screen, and back-face culling goes by that order.
    cube(s, material("red", ShaderKind::Unlit, {1, 0, 0, 1})).transform().setLocalScale({-1, 1, 1});
    // The material added on the line before is looked up by its name, so both cubes use the same
    // one.
    cube(s, *media.assets.material("red"), {0, 0, -20});  // behind the camera
  });
  EXPECT_GT(centre(draw()).r, 250.0f);
  EXPECT_EQ(renderer->lastFrame().scene.meshesDrawn, 1);
  // The cube behind the camera is counted as culled, not silently left out.
  EXPECT_EQ(renderer->lastFrame().scene.meshesCulled, 1);
}

TEST_F(SceneDrawing, ParticlesAreCameraFacingQuadsInTheirColour) {
  // Set inside the builder and used after it; the component belongs to the scene, so the pointer
  // is good until another scene is loaded.
  ParticleSystem* system = nullptr;
  load([&](Scene& s) {
    addCamera(s, {0, 0, -5}, {0, 0, 0}).clear = CameraClear::SolidColor;
    GameObject& o = s.createRoot("Sparks");
    system = &o.addComponent<ParticleSystem>();
    system->shape = EmitterShape::Point;
    // A burst of one with no steady rate gives exactly one particle. It has no speed, so it stays
    // in the middle of the view, it is 2 m wide, so it covers the block measured there, and it
    // lives far longer than the few frames run here.
    system->burst = 1;
    system->rateOverTime = 0.0f;
    system->startSpeed = 0.0f;
    system->startSize = 2.0f;
    system->startLifetime = 100.0f;
    system->startColor = {1, 1, 0, 1};
    Material& m = material("spark", ShaderKind::Particle, {});
    // The texture is plain white, so the colour on the screen is the particle's own.
    m.setMainTexture(&texture(Texture::solid("white", 2, 2, {})));
    system->material.reset(&m);
  });
  runtime.frame(kFrame);
  // Two frames have run by now, one in load() and one here, and the burst has not repeated.
  ASSERT_EQ(system->particleCount(), 1u);
  const Vec4 lit = centre(draw());
  EXPECT_GT(lit.r, 250.0f);
  EXPECT_GT(lit.g, 250.0f);
  EXPECT_LT(lit.b, 5.0f);
  EXPECT_EQ(renderer->lastFrame().scene.particles, 1);

  system->stop(ParticleStop::StopEmittingAndClear);
  const Vec4 gone = centre(draw());
  // What is left is the camera's default background, whose red is about 0.19 * 255 = 48.
  EXPECT_LT(gone.r, 100.0f);
}

}  // namespace
}  // namespace fw::test
