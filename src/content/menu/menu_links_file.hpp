#pragma once

#include <filesystem>
#include <stdexcept>

#include "game/menu/menu_links.hpp"

namespace fareway {

// A data file that cannot be used; the message names the file, the place
// (line and column) and what is wrong.
class MenuLinksFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the menu's web addresses from a JSON object with exactly the string
// members "storePage", "developerPage" and "privacyPolicy", each a plain
// https address. Throws MenuLinksFileError for anything else.
MenuLinks loadMenuLinks(const std::filesystem::path& file);

}  // namespace fareway
