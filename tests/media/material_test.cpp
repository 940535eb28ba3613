/*
 * Checks how renderers share a material asset and when one takes a copy of its own. The fixture
 * puts the body material on two renderers, so a test can change things through a and see through b
 * whether the change leaked. Reading sharedMaterial() leaves the asset shared, while material()
 * makes the copy on the first call and puts it in the asset's place for that renderer. The last
 * two tests need no scene and work on a Material alone, covering its texture properties and its
 * texture handle.
 */
#include <gtest/gtest.h>

#include "engine/media/mesh_renderer.hpp"
#include "media_fixture.hpp"

namespace fw::test {
namespace {

// Two buses share the body material; a third object has a material of its own.
class MaterialTest : public MediaTest {
 protected:
  // The base class has already built runtime and media, so assets can be added here. load() builds
  // the scene and runs a frame before it returns, which is why the renderers can be looked up
  // straight after.
  MaterialTest() {
    body = &media.assets.add(std::make_unique<Material>("Body"));
    livery = &media.assets.add(Texture::solid("Livery1", 4, 4, Color{1, 0, 0, 1}));
    other = &media.assets.add(Texture::solid("Livery2", 4, 4, Color{0, 0, 1, 1}));
    body->setMainTexture(livery);
    load([&](Scene& s) {
      for (const char* name : {"BusA", "BusB"}) s.createRoot(name).addComponent<MeshRenderer>(nullptr, body);
    });
    a = runtime.activeScene()->find("BusA")->getComponent<MeshRenderer>();
    b = runtime.activeScene()->find("BusB")->getComponent<MeshRenderer>();
  }

  Material* body = nullptr;
  Texture* livery = nullptr;
  Texture* other = nullptr;
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, ChangingTheSharedAssetReachesEveryRendererThatDrawsIt) {
  body->setMainTexture(other);
  EXPECT_EQ(a->sharedMaterial()->mainTexture(), other);
  EXPECT_EQ(b->sharedMaterial()->mainTexture(), other);
  EXPECT_FALSE(a->hasOwnMaterial());
}

TEST_F(MaterialTest, TheRenderersOwnCopyChangesThatObjectOnly) {
  Material& mine = a->material();
  EXPECT_EQ(mine.name(), "Body (Instance)");
  EXPECT_EQ(mine.source(), body);
  EXPECT_EQ(mine.mainTexture(), livery) << "the copy starts with every value of the asset";
  EXPECT_EQ(&a->material(), &mine) << "one copy, made on first access";

  mine.color = Color{1, 0, 0, 1};
  mine.setMainTextureOffset(Vec2(0.5f, 0.0f));

  EXPECT_EQ(a->sharedMaterial(), &mine) << "the renderer draws its copy from now on";
  EXPECT_EQ(b->sharedMaterial(), body);
  EXPECT_EQ(body->color, Color{});
  EXPECT_EQ(body->mainTextureOffset(), Vec2(0.0f));
}

TEST_F(MaterialTest, LaterChangesToTheAssetDoNotReachACopy) {
  // Called for its side effect: the copy has to exist before the asset changes, or a would still
  // share the asset and show Livery2.
  a->material();
  body->setMainTexture(other);
  EXPECT_EQ(a->sharedMaterial()->mainTexture(), livery);
  EXPECT_EQ(b->sharedMaterial()->mainTexture(), other);
}

TEST_F(MaterialTest, SettingASharedMaterialDropsTheCopy) {
  a->material().color = Color{0, 1, 0, 1};
  a->setSharedMaterial(body);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial(), body);
}

TEST_F(MaterialTest, ARendererWithoutMaterialGetsAWhiteCopyOfItsOwn) {
  MeshRenderer& bare = runtime.activeScene()->createRoot("Bare").addComponent<MeshRenderer>();
  EXPECT_EQ(bare.sharedMaterial(), nullptr);
  EXPECT_EQ(bare.material().color, Color{});
  EXPECT_EQ(bare.material().mainTexture(), nullptr);
}

TEST_F(MaterialTest, ACopyOutlivesTheAssetItCameFrom) {
  auto temporary = std::make_unique<Material>("Temporary");
  temporary->color = Color{0.5f, 0.5f, 0.5f, 1.0f};
  a->setSharedMaterial(temporary.get());
  // The copy must be made while the asset lives; after the reset, source() has to read null
  // instead of pointing at the destroyed material.
  Material& copy = a->material();
  temporary.reset();
  EXPECT_EQ(copy.source(), nullptr);
  EXPECT_EQ(copy.color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(a->sharedMaterial(), &copy);
}

TEST(MaterialPropertyTest, OffsetsAndScalesAreKeptPerTextureProperty) {
  Material m("Road");
  EXPECT_TRUE(m.hasTextureProperty("_MainTex"));
  EXPECT_FALSE(m.hasTextureProperty("_DetailTex"));
  EXPECT_FALSE(m.setTextureOffset("_DetailTex", Vec2(1.0f))) << "a property the material lacks";
  EXPECT_FALSE(m.setTexture("_DetailTex", nullptr));
  // Reading a missing property gives neutral values, offset 0 and scale 1; the rejected offset of
  // 1 leaves no trace.
  EXPECT_EQ(m.textureOffset("_DetailTex"), Vec2(0.0f));
  EXPECT_EQ(m.textureScale("_DetailTex"), Vec2(1.0f));

  m.addTextureProperty("_DetailTex");
  // The repeated add makes no second slot: _MainTex and _DetailTex make two.
  m.addTextureProperty("_DetailTex");
  EXPECT_EQ(m.textureSlots().size(), 2u);
  EXPECT_TRUE(m.setTextureOffset("_MainTex", Vec2(2.5f, 0.0f)));
  EXPECT_TRUE(m.setTextureOffset("_DetailTex", Vec2(0.0f, 0.25f)));
  EXPECT_TRUE(m.setTextureScale("_DetailTex", Vec2(4.0f, 4.0f)));

  EXPECT_EQ(m.mainTextureOffset(), Vec2(2.5f, 0.0f));
  EXPECT_EQ(m.textureOffset("_DetailTex"), Vec2(0.0f, 0.25f));
  EXPECT_EQ(m.textureScale("_MainTex"), Vec2(1.0f));
  EXPECT_EQ(m.textureScale("_DetailTex"), Vec2(4.0f));
  EXPECT_EQ(m.textureOffset("_maintex"), Vec2(0.0f)) << "property names are compared exactly";

  auto copy = m.instantiate();
  EXPECT_EQ(copy->textureOffset("_DetailTex"), Vec2(0.0f, 0.25f));
  copy->setMainTextureOffset(Vec2(0.0f));
  EXPECT_EQ(m.mainTextureOffset(), Vec2(2.5f, 0.0f));
}

TEST(MaterialPropertyTest, TextureHandlesEmptyWhenTheTextureGoes) {
  Material m("Sky");
  {
    // t lives in the inner block so that it is destroyed while m still refers to it.
    Texture t("Night", 2, 2);
    m.setMainTexture(&t);
    EXPECT_EQ(m.mainTexture(), &t);
  }
  EXPECT_EQ(m.mainTexture(), nullptr);
}

}  // namespace
}  // namespace fw::test
