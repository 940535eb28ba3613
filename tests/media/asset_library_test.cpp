/*
 * Checks that the asset library owns its assets, tells them apart by kind and name, and hands back
 * the very objects it was given. Most tests build a library of their own, compare addresses and
 * look at what a failed or repeated request leaves behind. The last one goes through a runtime,
 * where the media modules must be installed before they can be found.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/material.hpp"
#include "engine/media/media.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/texture.hpp"

namespace fw::test {
namespace {

// The refused texture is 2 pixels wide, so a width of 1 afterwards proves that the first one was
// not replaced. The count stays at two.
TEST(AssetLibraryTest, NamesAreUniqueWithinAKind) {
  AssetLibrary library;
  library.add(Texture::solid("Night", 1, 1, Color{}));
  library.add(std::make_unique<Material>("Night", ShaderKind::Sky));  // another kind may share the name
  try {
    library.add(Texture::solid("Night", 2, 2, Color{}));
    FAIL() << "a second texture of that name was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the asset library already holds a texture named \"Night\"");
  }
  EXPECT_EQ(library.size(), 2u);
  EXPECT_EQ(library.texture("Night")->width(), 1);
}

TEST(AssetLibraryTest, FindsByKindAndName) {
  AssetLibrary library;
  Texture& tex = library.add(Texture::solid("Bus1", 1, 1, Color{}));
  Material& mat = library.add(std::make_unique<Material>("Bus1"));
  Mesh& mesh = library.add(Mesh::box("Bus1Body", Vec3(1.0f)));
  AudioClip& clip = library.add(std::make_unique<AudioClip>("horn", 1.0));
  EXPECT_EQ(library.texture("Bus1"), &tex);
  EXPECT_EQ(library.material("Bus1"), &mat);
  EXPECT_EQ(library.mesh("Bus1Body"), &mesh);
  EXPECT_EQ(library.audioClip("horn"), &clip);
  // Names match by exact case, and a name held by another kind is not found.
  EXPECT_EQ(library.texture("bus1"), nullptr);
  EXPECT_EQ(library.controller("horn"), nullptr);
  EXPECT_EQ(library.findAny("Bus1"), &tex) << "a texture is what a scenario names most";
  EXPECT_EQ(library.findAny("horn"), &clip);
  EXPECT_EQ(library.findAny("nothing"), nullptr);
}

TEST(AssetLibraryTest, FindOrAddBuildsOnce) {
  AssetLibrary library;
  int built = 0;
  auto make = [&] {
    ++built;
    return Mesh::plane("Ground", 10, 10);
  };
  Mesh& first = library.findOrAdd<Mesh>("Ground", make);
  // The second call finds the mesh by name and does not run the builder, so the count stays at 1.
  Mesh& second = library.findOrAdd<Mesh>("Ground", make);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(built, 1);
}

TEST(AssetLibraryTest, HandlesEmptyWhenTheLibraryGoes) {
  // Declared outside the inner block so that it outlives the library. Its texture handle must then
  // read as null and not dangle.
  Material user("Body");
  {
    AssetLibrary library;
    user.setMainTexture(&library.add(Texture::solid("Livery", 1, 1, Color{})));
    ASSERT_NE(user.mainTexture(), nullptr);
  }
  EXPECT_EQ(user.mainTexture(), nullptr);
}

TEST(MediaInstallTest, InstallsOnceAndFindsTheModulesAgain) {
  Runtime runtime;
  // Asking before installation throws; it does not install the modules on demand.
  EXPECT_THROW(mediaOf(runtime), std::logic_error);
  MediaModules installed = installMedia(runtime);
  MediaModules found = mediaOf(runtime);
  EXPECT_EQ(&installed.assets, &found.assets);
  EXPECT_EQ(&installed.audio, &found.audio);
  EXPECT_EQ(&installed.world, &found.world);
}

}  // namespace
}  // namespace fw::test
