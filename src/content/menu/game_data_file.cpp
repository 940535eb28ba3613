#include "content/menu/game_data_file.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fareway {

namespace {
constexpr int kLevelsUp = 4;  // folders above the program's own that may hold data/
}

std::filesystem::path findGameDataFile(std::string_view name) {
  std::vector<std::filesystem::path> looked;
  if (const char* dir = std::getenv("FAREWAY_DATA_DIR"); dir != nullptr && *dir != '\0') {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (std::filesystem::is_regular_file(candidate)) return candidate;
    throw std::runtime_error("data file " + candidate.string() + " is missing (FAREWAY_DATA_DIR is set)");
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) dir = std::filesystem::current_path();
  for (int up = 0; up <= kLevelsUp && !dir.empty(); ++up) {
    for (const auto& candidate : {dir / "data" / name, dir / "share" / "fareway" / name}) {
      if (std::filesystem::is_regular_file(candidate)) return candidate;
      looked.push_back(candidate);
    }
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  // A program built in a folder of its own, away from the source tree, still finds the tree it was built from.
  const std::filesystem::path source = std::filesystem::path(FAREWAY_SOURCE_DATA_DIR) / name;
  if (std::filesystem::is_regular_file(source)) return source;
  looked.push_back(source);
  std::string where;
  for (const auto& p : looked) where += "\n  " + p.string();
  throw std::runtime_error("data file " + std::string(name) + " not found; looked in:" + where);
}

}  // namespace fareway
