/*
 * Turns a JSON text file into a MenuLinks: the file is read whole, parsed, then checked member by
 * member, and nothing is returned unless every check passes. Errors from the parser and from the
 * checks take one path, as JsonError, which loadMenuLinks turns into a MenuLinksFileError that
 * carries the file's name. The checks count on fail not returning, because the code after them
 * uses what they tested.
 */
#include "content/menu/menu_links_file.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/services.hpp"

namespace fareway {

namespace {

MenuLinks readLinks(const fw::JsonValue& root) {
  if (root.type != fw::JsonValue::Type::Object) {
    root.fail(
        "",
        "the file must hold one object {\"storePage\": ..., \"developerPage\": ..., \"privacyPolicy\": ...}");
  }
  MenuLinks links;
  struct Slot {
    const char* key;
    std::string* value;
  };
  // One table serves both loops. Its pointers lead into the local links, so storing through a slot
  // fills the result directly.
  const Slot slots[] = {{"storePage", &links.storePage},
                        {"developerPage", &links.developerPage},
                        {"privacyPolicy", &links.privacyPolicy}};
  for (const auto& [key, value] : root.members) {
    const Slot* slot = nullptr;
    for (const Slot& s : slots) {
      if (key == s.key) slot = &s;
    }
    if (slot == nullptr) {
      value.fail("", "unknown setting \"" + key + "\" (expected storePage, developerPage, privacyPolicy)");
    }
    if (value.type != fw::JsonValue::Type::String) value.fail("", "\"" + key + "\" must be a text in quotes");
    if (!fw::Services::isSafeHttpsUrl(value.text)) {
      value.fail("", "\"" + key + "\" must be a plain https:// address without spaces or quotes, not \"" +
                         value.text + "\"");
    }
    *slot->value = value.text;
  }
  // A key that never came up has left its string empty.
  for (const Slot& s : slots) {
    if (s.value->empty()) root.fail("", std::string("the setting \"") + s.key + "\" is missing");
  }
  return links;
}

}  // namespace

MenuLinks loadMenuLinks(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MenuLinksFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return readLinks(fw::parseJson(text.str()));
  } catch (const fw::JsonError& e) {
    throw MenuLinksFileError(e.inFile(file.string()));
  }
}

}  // namespace fareway
