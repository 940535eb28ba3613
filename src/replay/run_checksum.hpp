#pragma once

#include <cstdint>

namespace fw {
class Runtime;
}

namespace fareway::replay {

// What a checkpoint compares between a recorded run and its replay, hashed
// (FNV-1a, 32 bits): the bus's world position and rotation, bit for bit
// (0 without a bus), and every stored key with its value.
std::uint32_t poseHash();
std::uint32_t storeHash(fw::Runtime& runtime);

}  // namespace fareway::replay
