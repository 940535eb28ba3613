// The menu links file loader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "content/menu/menu_links_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  try {
    loadMenuLinks(fuzz::inputFile("links.json", data, size));
  } catch (const MenuLinksFileError&) {
  }
  return 0;
}
