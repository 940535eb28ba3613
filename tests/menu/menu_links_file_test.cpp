/*
 * Checks the loader of the menu's web addresses against real files: a good one, the shipped one, a
 * table of bad ones and an absent one. The fixture gives each test a scratch directory, write puts
 * the text there, and the loader reads it back from disk. A refused file must raise
 * MenuLinksFileError with a message that leads a person to the fault.
 */
#include "content/menu/menu_links_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fareway {
namespace {

class LinksFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fareway_links_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test's name holds a slash, so the path can be nested and the parent has to
    // be created too.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& text) {
    const auto file = dir_ / "links.json";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // loader opens it. Binary mode keeps line ends and odd bytes as given, which the expected
    // columns rely on.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(LinksFile, ReadsTheThreeAddresses) {
  const MenuLinks links = loadMenuLinks(write(R"({
    "storePage": "https://a.example/store",
    "developerPage": "https://a.example/dev",
    "privacyPolicy": "https://a.example/privacy"
  })"));
  EXPECT_EQ(links.storePage, "https://a.example/store");
  EXPECT_EQ(links.developerPage, "https://a.example/dev");
  EXPECT_EQ(links.privacyPolicy, "https://a.example/privacy");
}

TEST_F(LinksFile, TheShippedFileIsValid) {
  const MenuLinks links =
      loadMenuLinks(std::filesystem::path(FAREWAY_TEST_DATA_DIR) / ".." / "data" / "links.json");
  // With start position 0, rfind can match only at the front, so a result of 0 means the address
  // begins with https.
  EXPECT_EQ(links.storePage.rfind("https://", 0), 0u);
  EXPECT_EQ(links.developerPage.rfind("https://", 0), 0u);
  EXPECT_EQ(links.privacyPolicy.rfind("https://", 0), 0u);
}

struct BadFile {
  const char* name;
  const char* text;
  const char* place;   // expected "file:line:column" suffix
  const char* reason;  // expected part of the message
};

class BadLinksFile : public LinksFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLinksFile, StopsWithFilePlaceAndReason) {
  const auto file = write(GetParam().text);
  try {
    loadMenuLinks(file);
    // Reached only if nothing was thrown; an exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "accepted a bad file";
  } catch (const MenuLinksFileError& e) {
    const std::string message = e.what();
    // The closing colon and space make the place exact: without them an expected 1:1 would also
    // match 1:15.
    EXPECT_NE(message.find(file.string() + ":" + GetParam().place + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
}

// Columns count from 1, and a bad value is reported where it starts: in PlainHttp the brace, the
// quoted key, the colon and the space fill columns 1 to 14, so the value is at 15. Misspelt also
// points at the value, column 53, not at the key in 36. Faults inside a text point at the
// offending character, column 34. NotText and Misspelt lack a required key as well, so the fault
// they name must be reported ahead of the missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLinksFile,
    ::testing::Values(
        BadFile{"PlainHttp",
                "{\"storePage\": \"http://a.example\", \"developerPage\": \"https://b.example\", "
                "\"privacyPolicy\": \"https://c.example\"}",
                "1:15", "https://"},
        BadFile{"CommandInAddress",
                "{\"storePage\": \"https://a.example/x y\", \"developerPage\": \"https://b.example\",\n"
                "\"privacyPolicy\": \"https://c.example\"}",
                "1:15", "without spaces"},
        BadFile{"NotText", "{\n  \"storePage\": 12,\n  \"developerPage\": \"https://b.example\"}", "2:16",
                "must be a text"},
        BadFile{"Missing", "{\"storePage\": \"https://a.example\", \"developerPage\": \"https://b.example\"}",
                "1:1", "\"privacyPolicy\" is missing"},
        BadFile{"Misspelt",
                "{\"storePage\": \"https://a.example\", \"developerpage\": \"https://b.example\", "
                "\"privacyPolicy\": \"https://c.example\"}",
                "1:53", "unknown setting \"developerpage\""},
        BadFile{"BrokenJson", "{\"storePage\": \"https://a.example\",,}", "1:35", "expected a key in quotes"},
        BadFile{"NotAnObject", "\n  [\"https://a.example\"]", "2:3", "must hold one object"},
        BadFile{"OverlongUtf8",
                "{\"storePage\": \"https://a.example/\xc0\xae\", \"developerPage\": \"https://b.example\", "
                "\"privacyPolicy\": \"https://c.example\"}",
                "1:34", "not UTF-8"},
        BadFile{"ZeroCharacter",
                "{\"storePage\": \"https://a.example/\\u0000x\", \"developerPage\": \"https://b.example\", "
                "\"privacyPolicy\": \"https://c.example\"}",
                "1:34", "zero character"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(LinksFile, AMissingFileNamesIt) {
  const auto file = dir_ / "absent.json";
  try {
    loadMenuLinks(file);
    FAIL() << "accepted a missing file";
  } catch (const MenuLinksFileError& e) {
    // With no content to point into, only the path is required in the message.
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
  }
}

}  // namespace
}  // namespace fareway
