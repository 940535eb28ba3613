/*
 * Returns FAREWAY_VERSION, which must outlive the view made of it.
 */
#include "replay/game_version.hpp"

namespace fareway::replay {

std::string_view gameVersion() { return FAREWAY_VERSION; }

}  // namespace fareway::replay
