// Whatever the ad network does, the game goes on: for each ad kind and each
// way a load or a show can go, and for consent errors, a failed start and
// the low-memory gate, a new player's first level is played to completion
// through the menu and its countdowns, pays its 1500 coins, the game runs at
// full speed after every countdown, and any full-screen ad can be closed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/data_folder.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/preference_store.hpp"

namespace fareway::test {
namespace {

// The first level as a player reaches it; after each countdown an ad on
// screen is closed as the player would, and then none may be left.
constexpr const char* kFirstLevel = R"(launch
until scene MainMenu within 30
advance 6
close-ad
frames 2
expect no-ad
press /MainMenuController/MenuCanvas/MainMenuPanel/PlayButton
press /MainMenuController/MenuCanvas/CarSelecitonPanel/SelectButton
press /MainMenuController/MenuCanvas/ModeSelectionPanel/OutdoorButton
advance 7
close-ad
frames 2
expect no-ad
expect timescale 1
press /MainMenuController/MenuCanvas/levelSelectionPanel/OutdoorLevels/Level1
until scene GamePlay within 30
play-level within 300
advance 7
close-ad
frames 2
expect no-ad
expect timescale 1
expect prefs coins 1500
expect prefs levels 2
)";

struct Cell {
  std::string name;
  std::string script;  // the scenario lines that set the network's behaviour
};

std::vector<Cell> cells() {
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"Banner", "banner"},
      {"Interstitial", "interstitial"},
      {"Rewarded", "rewarded"},
      {"RewardedInterstitial", "rewarded-interstitial"},
      {"AppOpen", "app-open"}};
  const std::vector<std::pair<std::string, std::string>> outcomes = {
      {"Fill", "fill"},
      {"NoFill", "no-fill"},
      {"Error", "error \"Internal error\""},
      {"Null", "null"},
      {"ShowFail", "show-fail \"Cannot show\""},
      {"Latency10s", "latency 10"}};
  std::vector<Cell> all;
  for (const auto& [kindName, kind] : kinds) {
    for (const auto& [outcomeName, outcome] : outcomes) {
      // A banner is never shown as a full-screen ad is, so it has no show failure.
      if (kind == "banner" && outcomeName == "ShowFail") continue;
      all.push_back({kindName + outcomeName, "ads " + kind + " " + outcome + "\n"});
    }
  }
  all.push_back({"ConsentError", "ads consent consent-error \"Form unavailable\"\n"});
  all.push_back({"InitFailure", "ads init error \"Adapter failure\"\n"});
  all.push_back(
      {"LowMemoryGate",
       "preset AdmobManager.StopShowingAdsOnLowEndDevices true\npreset AdmobManager.minRamSize_GB 2\n"
       "device-memory 1536\n"});
  return all;
}

class AdFaultMatrix : public ::testing::TestWithParam<Cell> {};

TEST_P(AdFaultMatrix, TheFirstLevelIsPlayedPaidAndLeftAtFullSpeed) {
  const DataFolder folder = DataFolder::temporary();
  fw::Runtime runtime;
  runtime.setPreferenceStore(fw::PreferenceStore::open(folder.path(), nullptr));
  GameOptions options;
  options.dataFolder = folder.path();
  installGame(runtime, options);
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runner.runText(GetParam().script + kFirstLevel, GetParam().name + ".scn", out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
  EXPECT_EQ(out.str(), "10 passed, 0 failed\n") << err.str();
}

INSTANTIATE_TEST_SUITE_P(Cells, AdFaultMatrix, ::testing::ValuesIn(cells()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace fareway::test
