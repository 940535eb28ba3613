#include "content/menu/menu_links_file.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/services.hpp"
#include "sdk/common/json.hpp"

namespace fareway {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int line, int column, const std::string& what) {
  throw MenuLinksFileError(file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

}  // namespace

MenuLinks loadMenuLinks(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MenuLinksFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();

  const fw::sdk::FlatJsonObject object = fw::sdk::parseFlatJsonObject(text.str());
  if (object.error) fail(file, object.error->line, object.error->column, object.error->what);

  MenuLinks links;
  struct Slot {
    const char* key;
    std::string* value;
  };
  const Slot slots[] = {{"storePage", &links.storePage},
                        {"developerPage", &links.developerPage},
                        {"privacyPolicy", &links.privacyPolicy}};
  for (const fw::sdk::JsonMember& member : object.members) {
    const Slot* slot = nullptr;
    for (const Slot& s : slots) {
      if (member.key == s.key) slot = &s;
    }
    if (slot == nullptr) {
      fail(file, member.line, member.column,
           "unknown setting \"" + member.key + "\" (expected storePage, developerPage, privacyPolicy)");
    }
    const auto* url = std::get_if<std::string>(&member.value);
    if (url == nullptr) fail(file, member.line, member.column, "\"" + member.key + "\" must be a text in quotes");
    if (!fw::Services::isSafeHttpsUrl(*url)) {
      fail(file, member.line, member.column,
           "\"" + member.key + "\" must be a plain https:// address without spaces or quotes, not \"" + *url + "\"");
    }
    *slot->value = *url;
  }
  for (const Slot& s : slots) {
    if (s.value->empty()) fail(file, 1, 1, std::string("the setting \"") + s.key + "\" is missing");
  }
  return links;
}

}  // namespace fareway
