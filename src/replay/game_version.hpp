#pragma once

#include <string_view>

namespace fareway::replay {

// The version of this game, as replays name it ("0.1.0").
std::string_view gameVersion();

}  // namespace fareway::replay
