/*
 * Folds values into a 32-bit running state byte by byte, so equal values fed in the same order
 * give equal results. Each hash function starts a fresh Fnv, and nothing is kept between calls.
 */
#include "replay/run_checksum.hpp"

#include <bit>
#include <string_view>

#include "engine/core/runtime.hpp"
#include "game/level/player_collision_control.hpp"

namespace fareway::replay {

namespace {

class Fnv {
 public:
  void bytes(std::string_view s) {
    for (char c : s) byte(static_cast<std::uint8_t>(c));
  }
  void word(std::uint32_t w) {
    // Shifting takes the low byte first whatever the machine's byte order, so hashes compare
    // across devices.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(w >> (8 * i)));
  }
  // Works on the bit pattern: 0.0f and -0.0f compare equal but hash differently.
  void number(float f) { word(std::bit_cast<std::uint32_t>(f)); }
  std::uint32_t value() const { return h_; }

 private:
  void byte(std::uint8_t b) {
    h_ ^= b;
    h_ *= 16777619u;
  }
  std::uint32_t h_ = 2166136261u;
};

}  // namespace

std::uint32_t poseHash() {
  const PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  const fw::GameObject* bus = handler != nullptr ? handler->Player.get() : nullptr;
  if (bus == nullptr) return 0;
  Fnv h;
  const fw::Vec3 p = bus->transform().position();
  const fw::Quat q = bus->transform().rotation();
  // The order is part of the hash; changing it breaks comparison with hashes already recorded.
  for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.number(f);
  return h.value();
}

std::uint32_t storeHash(fw::Runtime& runtime) {
  Fnv h;
  for (const auto& [key, value] : runtime.prefs().entries()) {
    h.bytes(key);
    h.word(0);  // the key's end, so that "ab"=1 differs from "a" followed by "b"
    h.word(static_cast<std::uint32_t>(value));
  }
  return h.value();
}

}  // namespace fareway::replay
