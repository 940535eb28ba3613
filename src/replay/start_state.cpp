/*
 * Takes a snapshot of what a run depends on at its start and puts it back for a replay.
 * captureStart() reads the runtime, the static menu fields and the consent file into a StartState;
 * restoreStart() writes the same things back. Both work on global static fields, so they affect
 * the whole process, and both must run before the game uses those values.
 */
#include "replay/start_state.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/core/runtime.hpp"
#include "engine/store/memory_preference_store.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway::replay {

namespace {

constexpr const char* kConsentFile = "consent.json";

}  // namespace

using Selection = MainMenuControllerOrvantaQX_Ridemark;

StartState::Selection currentSelection() {
  return {Selection::mode, Selection::levelNo, Selection::carNumber};
}

StartState captureStart(fw::Runtime& runtime, const std::filesystem::path& dataFolder, std::uint64_t seed,
                        bool window) {
  StartState s;
  s.selection = currentSelection();
  s.seed = seed;
  s.window = window;
  s.deviceMemoryMB = runtime.services().deviceMemoryMB();
  // A reading of zero or less is not pinned, and restoreStart() skips it by the same test.
  if (s.deviceMemoryMB > 0) runtime.services().overrideDeviceMemoryMB(s.deviceMemoryMB);
  s.store = runtime.prefs().entries();
  // Drops keys outside the header's length limits, empty ones included; the count limit is applied
  // after that, so dropped keys take up no room.
  std::erase_if(s.store, [](const auto& entry) {
    return entry.first.empty() || entry.first.size() > ReplayHeader::kMaxKeyLength;
  });
  if (s.store.size() > ReplayHeader::kMaxStoreKeys) s.store.resize(ReplayHeader::kMaxStoreKeys);
  const std::filesystem::path consent = dataFolder / kConsentFile;
  std::error_code ec;
  // The size is asked for only once the path is known to be a regular file. A missing, oversized
  // or unreadable one leaves consentFile unset, which differs from an empty file.
  if (!dataFolder.empty() && std::filesystem::is_regular_file(consent, ec) &&
      std::filesystem::file_size(consent, ec) <= ReplayHeader::kMaxConsentFile && !ec) {
    std::ifstream in(consent, std::ios::binary);
    s.consentFile = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return s;
}

void restoreStart(const StartState& start, fw::Runtime& runtime, const std::filesystem::path& dataFolder) {
  // The scripts' static fields as a fresh process has them (a recorded run
  // starts in one), and the menu selection it started with.
  Selection::mode = start.selection.mode;
  Selection::levelNo = start.selection.levelNo;
  Selection::carNumber = start.selection.carNumber;
  // These fields are not part of the snapshot, so they go back to fixed starting values.
  Selection::SoundNo = 0;
  Selection::controlNo = 0;
  Selection::i = 0;
  GamePlay::DoorBtnPressCounter = 0;
  AdmobManager::_isInitialized.reset();
  runtime.random().seed(start.seed);
  if (start.deviceMemoryMB > 0) runtime.services().overrideDeviceMemoryMB(start.deviceMemoryMB);
  fw::PreferenceMap values;
  for (const auto& [key, value] : start.store) values.emplace(key, value);
  runtime.setPreferenceStore(std::make_unique<fw::MemoryPreferenceStore>(std::move(values)));
  const std::filesystem::path consent = dataFolder / kConsentFile;
  std::error_code ec;
  // An answer left from an earlier replay must go even when the recorded run had none, or the ad
  // network would read it. Removing a file that is not there is no error.
  std::filesystem::remove(consent, ec);
  if (!start.consentFile) return;
  std::ofstream out(consent, std::ios::binary | std::ios::trunc);
  out << *start.consentFile;
  // Pushes the buffered bytes out now, so that a failed write shows in the stream state tested
  // next.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + consent.string());
}

}  // namespace fareway::replay
