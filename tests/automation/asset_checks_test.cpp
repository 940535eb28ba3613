// Checks on materials, textures and the sky where the scenario names them
// by the fields of a script that holds them, and `expect field` and `preset`
// on such fields.

#include <gtest/gtest.h>

#include "arena.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/render_world.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "engine/media/texture.hpp"

namespace fareway::testing {
namespace {

// Holds the bus's body materials, its liveries and a night sky, as the
// game's bus scripts do; Paint puts livery n on body 0, Night switches the sky.
class Livery : public fw::Behaviour {
  FW_COMPONENT(Livery)

 public:
  static inline fw::Ref<Livery> Instance;

  std::vector<fw::Ref<fw::Material>> Body;
  std::vector<fw::Ref<fw::Texture>> Textures;
  fw::Ref<fw::Material> night;
  fw::Ref<fw::Texture> spare;     // left empty
  fw::Ref<fw::Material> twinMat;  // a material and a texture that share a name
  fw::Ref<fw::Texture> twinTex;

  void Awake() override { Instance = this; }
  // Changes the shared material rather than the renderer, so /Bus/Shell, drawn with body 0, gets
  // the new texture too. n has to be an index into Textures, 0 to 2 in the garage.
  void Paint(int n) { Body[0]->setMainTexture(Textures[static_cast<std::size_t>(n)].get()); }
  // Writes to the render world's current settings, replacing the sky that the scene's own settings
  // brought in.
  void Night() { runtime().module<fw::RenderWorld>()->renderSettings().skybox = night; }

  void reflect(fw::Reflection& r) override {
    r.field("Body", Body);
    r.field("Textures", Textures);
    r.field("night", night);
    r.field("spare", spare);
    r.field("twinMat", twinMat);
    r.field("twinTex", twinTex);
    r.operation("Paint", &Livery::Paint);
    r.operation("Night", &Livery::Night);
  }
};

// "Garage": /Bus with Livery, /Bus/Shell drawn with body 0 ("body", textured
// "plain"), /Sky with the "dusk" sky. Body 1 ("body2") is blue, untextured.
void installGarage(fw::Runtime& runtime) {
  installArena(runtime);
  runtime.scripts().add<Livery>("Livery");
  // Comes after installArena, which installs the media side, because the library is looked up in
  // the runtime and used at once.
  auto& assets = *runtime.module<fw::AssetLibrary>();
  fw::Texture& plain = assets.add(fw::Texture::solid("plain", 2, 2, {1, 1, 1, 1}));
  fw::Texture& checks = assets.add(fw::Texture::solid("checks", 2, 2, {0, 0, 0, 1}));
  fw::Texture& stripes = assets.add(fw::Texture::solid("stripes", 2, 2, {1, 0, 0, 1}));
  fw::Material& body = assets.add(std::make_unique<fw::Material>("body"));
  body.setMainTexture(&plain);
  fw::Material& body2 =
      assets.add(std::make_unique<fw::Material>("body2", fw::ShaderKind::Lit, fw::Color{0, 0, 1, 1}));
  fw::Material& dusk = assets.add(std::make_unique<fw::Material>("dusk", fw::ShaderKind::Sky));
  fw::Material& night = assets.add(std::make_unique<fw::Material>("night", fw::ShaderKind::Sky));
  // Both are called twin, so tests can show that lookup by name goes by the field's type and that
  // equal names don't make two assets equal.
  fw::Material& twinMat = assets.add(std::make_unique<fw::Material>("twin"));
  fw::Texture& twinTex = assets.add(fw::Texture::solid("twin", 2, 2, {0, 1, 0, 1}));

  // The build step runs at load Garage, not here, and a second load builds a new Livery over the
  // same assets.
  runtime.addScene({"Garage", [&] {
                      return std::vector<fw::BuildStep>{[&](fw::Scene& s) {
                        fw::GameObject& bus = s.createRoot("Bus");
                        Livery& livery = bus.addComponent<Livery>();
                        livery.Body = {fw::Ref<fw::Material>(&body), fw::Ref<fw::Material>(&body2)};
                        livery.Textures = {fw::Ref<fw::Texture>(&plain), fw::Ref<fw::Texture>(&checks),
                                           fw::Ref<fw::Texture>(&stripes)};
                        livery.night.reset(&night);
                        livery.twinMat.reset(&twinMat);
                        livery.twinTex.reset(&twinTex);
                        // The renderer gets no mesh, as the checks here look at its material
                        // alone.
                        bus.createChild("Shell").addComponent<fw::MeshRenderer>(nullptr, &body);
                        s.createRoot("Sky").addComponent<fw::SceneRenderSettings>().settings.skybox.reset(
                            &dusk);
                      }};
                    }});
}

RunResult runInGarage(const std::string& text) {
  fw::Runtime runtime;
  Probe::Instance.reset();
  Livery::Instance.reset();
  installGarage(runtime);
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = runner.runText("load Garage\n" + text, "garage.scn", out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(AssetChecks, TextureAndColourOfAMaterialThatAFieldHolds) {
  const RunResult r = runInGarage(
      "expect texture Livery.Body[0] plain\n"
      "call Livery Paint 2\n"
      "expect texture Livery.Body[0] \"stripes\"\n"
      "expect texture Livery.Body[0] =Livery.Textures[2]\n"
      "expect texture Livery.Body[0] Livery.Textures[2]\n"
      "expect texture /Bus/Shell =Livery.Textures[2]\n"  // the renderer draws that material
      "expect texture /Bus/Shell =Livery.Body[0]\n"      // a material as VALUE: its main texture
      "expect texture Livery.Textures[2] stripes\n"      // a texture field stands for itself
      "expect texture Livery.Body[1] none\n"
      "expect color Livery.Body[1] 0 0 1 1\n"
      "expect offset Livery.Body[0] 0 0\n"
      "expect texture Livery.Body[0] =Livery.Textures[1]\n"
      "expect texture Livery.Body[1] =Livery.spare\n"  // none is none
      "expect texture Livery.spare none\n"
      "expect color Livery.Body[0] 0 0 1 1\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "garage.scn:13: expected Livery.Body[0] textured =Livery.Textures[1], got \"stripes\"\n"
            "garage.scn:16: expected Livery.Body[0] coloured (0, 0, 1, 1), got (1, 1, 1, 1)\n"
            "12 passed, 2 failed\n");
}

// The scene starts with dusk and Night swaps the sky, so the three ways of naming night then hold.
// A material that isn't the current sky, or a name that fits nothing, is a failed check with
// status 1, not an error with status 2.
TEST(AssetChecks, SkyByNameOrByAFieldThatHoldsIt) {
  const RunResult r = runInGarage(
      "expect sky dusk\n"
      "call Livery Night\n"
      "expect sky =Livery.night\n"
      "expect sky Livery.night\n"
      "expect sky \"night\"\n"
      "expect sky =Livery.Body[0]\n"
      "expect sky Nowhere.night\n");  // no class Nowhere: a name, and no sky is called that
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "garage.scn:7: expected sky =Livery.Body[0], got \"night\"\n"
            "garage.scn:8: expected sky Nowhere.night, got \"night\"\n"
            "4 passed, 2 failed\n");
}

// A plain or quoted name is compared with the asset's name, while = and a field compares the
// assets themselves; that is why twinMat and twinTex differ although both are called twin. let
// isn't a check, so the ten expect lines alone make up the 5 passed and 5 failed.
TEST(AssetChecks, FieldsHoldingAssetsCompareByIdentityOrByName) {
  const RunResult r = runInGarage(
      "expect field Livery.Body[0] =Livery.Body[0]\n"
      "expect field Livery.Body[0] \"body\"\n"
      "expect field Livery.Body[0] body\n"
      "expect field Livery.spare none\n"
      "let first Livery.Body[0]\n"
      "expect field $first Livery.Body[0]\n"
      "expect field Livery.Body[0] =Livery.Body[1]\n"
      "expect field Livery.twinMat =Livery.twinTex\n"  // same name, other asset
      "expect field Livery.night none\n"
      "expect field Livery.Body[0] /Bus/Shell\n"  // an object is not its material
      "expect field Livery.Textures[0] \"body\"\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(
      r.out,
      "garage.scn:8: expected Livery.Body[0] = =Livery.Body[1] (material \"body2\"), got material \"body\"\n"
      "garage.scn:9: expected Livery.twinMat = =Livery.twinTex (texture \"twin\"), got material \"twin\"\n"
      "garage.scn:10: expected Livery.night = none, got material \"night\"\n"
      "garage.scn:11: expected Livery.Body[0] = /Bus/Shell, got material \"body\"\n"
      "garage.scn:12: expected Livery.Textures[0] = \"body\", got texture \"plain\"\n"
      "5 passed, 5 failed\n");
}

// A preset acts on instances made after it, so Garage is loaded again before the checks. The build
// step assigns night itself, and the expected dusk shows that the preset wins over that. The
// material twin has no main texture, hence none on the last line.
TEST(AssetChecks, PresetPutsAnAssetIntoAFieldByNameOrTarget) {
  const RunResult r = runInGarage(
      "preset Livery.night dusk\n"
      "preset Livery.twinMat twin\n"  // a material field takes the material of that name
      "preset Livery.spare none\n"
      "load Garage\n"
      "expect field Livery.night \"dusk\"\n"
      "expect field Livery.night =Livery.Body[0]\n"
      "expect texture Livery.twinMat none\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(
      r.out,
      "garage.scn:7: expected Livery.night = =Livery.Body[0] (material \"body\"), got material \"dusk\"\n"
      "2 passed, 1 failed\n");
}

// line may hold two scenario lines, as the preset cases do; reason is a part of the expected
// message.
struct WrongAsset {
  std::string line;
  std::string reason;
};

class AssetTargetIsWrong : public ::testing::TestWithParam<WrongAsset> {};

TEST_P(AssetTargetIsWrong, ExitTwoNamingTheLine) {
  const RunResult r = runInGarage(GetParam().line + "\n");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.err.find("garage.scn:2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
}

// The first two cases hold a texture where a material is needed, the next two lead to no single
// texture, and the last two presets name nothing that a material field can take.
INSTANTIATE_TEST_SUITE_P(
    NotAMaterial, AssetTargetIsWrong,
    ::testing::Values(
        WrongAsset{"expect color Livery.Textures[0] 1 1 1 1", "holds texture \"plain\", not a material"},
        WrongAsset{"expect sky =Livery.Textures[0]", "holds texture \"plain\", not a material"},
        WrongAsset{"expect texture Livery.Body plain", "names an array of 2"},
        WrongAsset{"expect texture /Bus plain", "/Bus has no mesh renderer"},
        WrongAsset{"preset Livery.night nosuch\nload Garage", "no material named \"nosuch\""},
        WrongAsset{"preset Livery.night Livery.Textures[0]\nload Garage", "does not fit Livery.night"}));

}  // namespace
}  // namespace fareway::testing
