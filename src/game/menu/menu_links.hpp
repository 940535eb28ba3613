#pragma once

#include <string>

namespace fw {
class Reflection;
}

namespace fareway {

// The web addresses the main menu opens. Content fills them from the game's
// data; each must be a plain https address or the platform refuses to open it.
struct MenuLinks {
  std::string storePage;      // the game's page in the app store ("rateus", adslink)
  std::string developerPage;  // the maker's page in the app store ("more")
  std::string privacyPolicy;  // the privacy-policy page ("policy")

  void reflect(fw::Reflection& r);
};

}  // namespace fareway
