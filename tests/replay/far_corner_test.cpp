// A new player's drive round outdoor level 1, recorded when a building stood
// at the far corner of the left turn: the bus, cutting the turn wide at
// walking pace, met it with its nose and stood still with the gas held.
// Played again, the drive goes as recorded up to that corner, and then the
// bus drives on under the player's gas.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "game/level/player_collision_control.hpp"
#include "recorded_runs.hpp"
#include "replay/game_version.hpp"
#include "replay/replay_player.hpp"
#include "replay/replay_reader.hpp"
#include "script_statics.hpp"
#include "temp_folder.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway::replay {
namespace {

constexpr double kAtTheCorner = 148.0;  // seconds: the bus nears the corner, as recorded until here
constexpr double kSecondPush = 150.4;   // seconds: the player holds the gas and left again after

TEST(RecordedFarCorner, TheBusDrivesOnUnderTheGasInsteadOfStandingAtTheCorner) {
  test::resetScriptStatics();
  fw::test::TempFolder folder;
  ReplayReader reader = ReplayReader::open(
      std::filesystem::path(FAREWAY_TEST_DATA_DIR) / "replay/far_corner.fwreplay", gameVersion());
  fw::Runtime runtime;
  startAsRecorded(reader, runtime, folder.path());
  ReplayPlayer player(runtime, std::move(reader));
  while (player.seconds() < kAtTheCorner && player.step()) {
  }
  // Otherwise the game now plays this drive another way before the corner,
  // and the recording no longer shows what it was made for.
  ASSERT_FALSE(player.difference()) << player.report();
  const PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  ASSERT_NE(handler, nullptr);
  const fw::CarController* car = handler->Player->getComponent<fw::CarController>();
  ASSERT_NE(car, nullptr);

  float fastest = 0.0f;
  bool gas = false;
  while (player.step()) {
    if (player.seconds() < kSecondPush) continue;
    gas = gas || car->driverInput().gas > 0.0f;
    fastest = std::max(fastest, car->speedKmh());
  }
  EXPECT_TRUE(gas) << "the recording holds no gas after " << kSecondPush << " s";
  EXPECT_GT(fastest, 5.0f) << "the bus stood at " << handler->Player->transform().position().x << ", "
                           << handler->Player->transform().position().z;
}

}  // namespace
}  // namespace fareway::replay
