#pragma once

#include <filesystem>
#include <string_view>

namespace fareway {

// Where one of the game's own data files (the data/ folder of the project)
// lies: under $FAREWAY_DATA_DIR when that is set (and only there); else in
// the first data/ or share/fareway/ folder beside the program or up to four
// folders above it (a build folder in the source tree, an installation);
// else in the data/ folder of the source tree the program was built from.
// Throws std::runtime_error naming the file and every place looked in.
std::filesystem::path findGameDataFile(std::string_view name);

}  // namespace fareway
