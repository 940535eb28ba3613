/*
 * Checks which folder DataFolder picks, what opening one does on disk, and when a temporary one is
 * removed. The choice is tested through locate with a made-up environment, so the real HOME plays
 * no part in it. The disk tests work below a temporary folder owned by their fixture, so they lean
 * on the removal that the last test checks by itself.
 */
#include "app/data_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace fareway {
namespace {

namespace fs = std::filesystem;

DataFolder::Environment env(std::map<std::string, std::string> vars) {
  // The map is moved into the closure because the returned pointers point into its strings: they
  // hold as long as the closure does. An unset name gives null and a name set to "" gives an empty
  // string, as getenv does.
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataFolder, FollowsTheOrderDataDirXdgHome) {
  EXPECT_EQ(DataFolder::locate(fs::path("/given"), env({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}})),
            fs::path("/given"));
  EXPECT_EQ(DataFolder::locate(std::nullopt, env({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}})),
            fs::path("/xdg/fareway"));
  EXPECT_EQ(DataFolder::locate(std::nullopt, env({{"HOME", "/home/p"}})),
            fs::path("/home/p/.local/share/fareway"));
  // A relative or empty XDG_DATA_HOME is ignored, as the base directory rules ask.
  EXPECT_EQ(DataFolder::locate(std::nullopt, env({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}})),
            fs::path("/home/p/.local/share/fareway"));
  EXPECT_EQ(DataFolder::locate(std::nullopt, env({{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}})),
            fs::path("/home/p/.local/share/fareway"));
  EXPECT_EQ(DataFolder::locate(std::nullopt, env({})), std::nullopt);
}

class DataFolderOnDisk : public ::testing::Test {
 protected:
  // Must stay declared before base_, which is initialised from its path.
  DataFolder scratch_ = DataFolder::temporary();
  const fs::path base_ = scratch_.path();
};

TEST_F(DataFolderOnDisk, IsCreatedWhenMissingAndKeptAfterwards) {
  const fs::path where = base_ / "deep" / "fareway";
  {
    DataFolder f = DataFolder::open(where, env({}));
    EXPECT_EQ(f.path(), where);
    EXPECT_FALSE(f.isTemporary());
  }
  EXPECT_TRUE(fs::is_directory(where));
}

TEST_F(DataFolderOnDisk, AFileInTheWayIsAClearError) {
  std::ofstream(base_ / "taken") << "not a folder";
  // Caught by hand rather than with EXPECT_THROW, because the message must name the path.
  try {
    DataFolder::open(base_ / "taken", env({}));
    FAIL() << "opened a file as a folder";
  } catch (const DataFolder::Error& e) {
    EXPECT_NE(std::string(e.what()).find((base_ / "taken").string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_regular_file(base_ / "taken")) << "the file must be left alone";
}

TEST_F(DataFolderOnDisk, NoHomeAtAllIsAClearError) {
  EXPECT_THROW(DataFolder::open(std::nullopt, env({})), DataFolder::Error);
}

TEST(TemporaryDataFolder, IsFreshAndGoesWithEverythingInIt) {
  fs::path where;
  {
    DataFolder a = DataFolder::temporary();
    DataFolder b = DataFolder::temporary();
    where = a.path();
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_empty(a.path()));
    fs::create_directories(a.path() / "sub");
    std::ofstream(a.path() / "sub" / "prefs.sqlite3") << "x";
    // The block's end destroys this new owner, and the folder must go then, not at the move.
    DataFolder moved = std::move(a);
    EXPECT_TRUE(fs::exists(where)) << "moving must not remove it";
  }
  EXPECT_FALSE(fs::exists(where));
}

}  // namespace
}  // namespace fareway
