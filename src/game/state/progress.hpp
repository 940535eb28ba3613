#pragma once

#include <string_view>

namespace fw {
class PreferenceStore;
}

// The stored progress: every preference key the game uses, and the unlock rule.
namespace fareway {

namespace keys {
inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view levels = "levels";    // outdoor levels unlocked
inline constexpr std::string_view levels1 = "levels1";  // indoor levels unlocked
inline constexpr std::string_view endlessCoin = "endlessCoin";
inline constexpr std::string_view control = "control";  // 1 steering wheel, 0 arrows
inline constexpr std::string_view truck1 = "Truck1";    // bus 2 bought
inline constexpr std::string_view truck2 = "Truck2";    // bus 3 bought
inline constexpr std::string_view truck3 = "Truck3";    // bus 4 bought
inline constexpr std::string_view selectedTruck = "SelectedTruck";
inline constexpr std::string_view adsRemoved = "AdsRemoved";
// How finely the 3D scene is drawn: 100, 75 or 50 percent; 0 or absent: Auto.
inline constexpr std::string_view resolution = "resolution";
}  // namespace keys

class Progress {
 public:
  // Coins a completed level pays.
  static constexpr int kLevelReward = 1500;

  // value + amount, held at the largest (or smallest) storable value instead
  // of wrapping round: every stored counter rises through this.
  static int addCapped(int value, int amount);
  // The unlock key of a level mode: "levels" for 1, "levels1" for 2, none otherwise.
  static std::string_view unlockKey(int mode);
  // After level N of a mode is completed: the key rises to N + 1 while it is
  // below that and at most 9; it never falls.
  static void applyUnlockRule(fw::PreferenceStore& store, int mode, int levelNo);
};

}  // namespace fareway
