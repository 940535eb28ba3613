/*
 * Checks what a press of the door button does, by calling DoorOpen in a loaded level and reading
 * the scene back. The first press opens the bus's door and swaps in the level's walkers, the
 * second turns those walkers from boarding to alighting, and later ones just click and hide the
 * button. The static DoorBtnPressCounter carries that order, so the tests press in sequence and a
 * level start has to bring it back to zero. Which walkers are used comes from passengerGroupIndex,
 * where -1 leaves every group alone.
 */
#include "game_fixture.hpp"

namespace fareway::test {
namespace {

struct DoorCase {
  std::string name;
  int mode;
  int levelNo;
  int carNumber;
  std::string door;  // the door that opens; empty: none
  int group;         // the per-level entry used; -1: none
};

class DoorButton : public GameTableTest<DoorCase> {
 public:
  void SetUp() override { open(GetParam().mode, GetParam().levelNo, GetParam().carNumber); }

  // Walks all the groups, so a wrong extra group shows up as well as a missing right one. With k
  // at -1 no index matches, so every group and drop stop must be off and every standing set on.
  void expectOnlyGroupActive(int k) {
    for (int g = 0; g < kGroups; ++g) {
      const std::string n = std::to_string(g);
      EXPECT_EQ(active("Group" + n), g == k) << "group " << g;
      EXPECT_EQ(active("Standing/Standing" + n), g != k) << "standing passengers " << g;
      EXPECT_EQ(active("Drops/Drop" + n), g == k) << "drop stop " << g;
    }
  }
};

TEST_P(DoorButton, FirstPressOpensTheBusesDoorAndSendsTheLevelsGroupIn) {
  const DoorCase& c = GetParam();
  // Shown by hand first, so that finding it hidden afterwards proves the press did it.
  object("HUD/DoorButton").setActive(true);
  game().DoorOpen();

  EXPECT_TRUE(handler().isDoorPress);
  EXPECT_TRUE(played("Sounds/DoorbtnSound"));
  EXPECT_TRUE(played("Sounds/DoorMusic"));
  EXPECT_FALSE(active("HUD/DoorButton"));
  EXPECT_EQ(GamePlay::DoorBtnPressCounter, 1);
  // Comparing two booleans checks both directions: the named door must have opened and the other
  // must not. An empty name makes both right-hand sides false, so neither may open.
  EXPECT_EQ(lastAnimation("Bus/Body1/Door1") == "Open", c.door == "Bus/Body1/Door1");
  EXPECT_EQ(lastAnimation("Bus/Body2/Door2") == "Open", c.door == "Bus/Body2/Door2");
  expectOnlyGroupActive(c.group);
}

TEST_P(DoorButton, SecondPressSwitchesTheFourWalkersToAlighting) {
  const DoorCase& c = GetParam();
  game().DoorOpen();
  frames(2);
  // Drops the first press's sounds, on which the two sound checks below would otherwise pass.
  clearSounds();
  game().DoorOpen();

  EXPECT_EQ(GamePlay::DoorBtnPressCounter, 2);
  EXPECT_TRUE(played("Sounds/DoorbtnSound"));
  EXPECT_TRUE(played("Sounds/DoorMusic"));
  for (int k = 0; k < kGroups; ++k) {
    for (int i = 0; i < 4; ++i) {
      // False for every group when the case has no entry, so then all the walkers must still be
      // boarding.
      const bool switched = k == c.group;
      EXPECT_EQ(pick(k, i).enabled(), !switched) << "group " << k << " walker " << i;
      EXPECT_EQ(drop(k, i).enabled(), switched) << "group " << k << " walker " << i;
    }
  }
  expectOnlyGroupActive(c.group);
}

TEST_P(DoorButton, LaterPressesOnlyClickAndHideTheButton) {
  const DoorCase& c = GetParam();
  game().DoorOpen();
  frames(2);
  game().DoorOpen();
  clearSounds();
  object("HUD/DoorButton").setActive(true);
  game().DoorOpen();

  EXPECT_EQ(GamePlay::DoorBtnPressCounter, 3);
  EXPECT_TRUE(played("Sounds/DoorbtnSound"));
  EXPECT_FALSE(played("Sounds/DoorMusic"));
  EXPECT_FALSE(active("HUD/DoorButton"));
  // With -1 there is no walker to look up. Otherwise a third press must not turn the walkers back
  // to boarding.
  if (c.group >= 0) {
    EXPECT_TRUE(drop(c.group, 0).enabled());
    EXPECT_FALSE(pick(c.group, 0).enabled());
  }
}

// Mode 1 uses entry level - 1 and mode 2 level + 9, so mode 1 level 4 gives 3 and mode 2 level 10
// gives 19. Buses 1 and 3 open Door1, buses 2 and 4 open Door2.
INSTANTIATE_TEST_SUITE_P(Table, DoorButton,
                         ::testing::Values(DoorCase{"Outdoor4Bus3", 1, 4, 3, "Bus/Body1/Door1", 3},
                                           DoorCase{"Outdoor1Bus1", 1, 1, 1, "Bus/Body1/Door1", 0},
                                           DoorCase{"Outdoor10Bus2", 1, 10, 2, "Bus/Body2/Door2", 9},
                                           DoorCase{"Indoor1Bus2", 2, 1, 2, "Bus/Body2/Door2", 10},
                                           DoorCase{"Indoor10Bus4", 2, 10, 4, "Bus/Body2/Door2", 19},
                                           DoorCase{"EndlessTouchesNoGroup", 3, 1, 1, "Bus/Body1/Door1", -1},
                                           DoorCase{"Outdoor11TouchesNoGroup", 1, 11, 1, "Bus/Body1/Door1", -1},
                                           DoorCase{"Indoor0TouchesNoGroup", 2, 0, 4, "Bus/Body2/Door2", -1},
                                           DoorCase{"UnknownBusOpensNoDoor", 1, 4, 5, "", 3}),
                         CaseName{});

struct GroupIndexCase {
  int mode;
  int levelNo;
  int k;
};

class GroupIndex : public ::testing::TestWithParam<GroupIndexCase> {};

TEST_P(GroupIndex, MapsModeAndLevelToThePerLevelEntry) {
  EXPECT_EQ(GamePlay::passengerGroupIndex(GetParam().mode, GetParam().levelNo), GetParam().k);
}

// Levels 1 to 10 are valid in modes 1 and 2. Without the range check mode 1 level 11 would come
// out as 10, which belongs to mode 2 level 1.
INSTANTIATE_TEST_SUITE_P(Table, GroupIndex,
                         ::testing::Values(GroupIndexCase{1, 1, 0}, GroupIndexCase{1, 10, 9}, GroupIndexCase{2, 1, 10},
                                           GroupIndexCase{2, 10, 19}, GroupIndexCase{1, 0, -1},
                                           GroupIndexCase{1, 11, -1}, GroupIndexCase{2, 15, -1},
                                           GroupIndexCase{3, 1, -1}, GroupIndexCase{0, 1, -1}));

TEST_F(GameTest, ALevelStartResetsTheDoorPressesLeftFromTheLastLevel) {
  // A leftover 2 would make the next press count as the third, which brings no group in.
  GamePlay::DoorBtnPressCounter = 2;
  open(1, 2, 1);
  EXPECT_EQ(GamePlay::DoorBtnPressCounter, 0);
  game().DoorOpen();
  EXPECT_TRUE(active("Group1")) << "the first press of the new level is a pick-up press";
}

TEST_F(GameTest, AGroupTheSceneDoesNotHaveIsSkippedAndTheDoorStillOpens) {
  open(2, 3, 1);  // entry 12
  PassengerPick& boarding = pick(12, 0);
  // Lists of five end at index 4, so entry 12 lies past the end of all three and has to be
  // skipped.
  handler().PassengerPickUp.resize(5);
  handler().DummyPickUpPassenger.resize(5);
  handler().DropPoint.resize(5);
  game().DoorOpen();
  EXPECT_EQ(lastAnimation("Bus/Body1/Door1"), "Open");
  EXPECT_TRUE(played("Sounds/DoorMusic"));
  EXPECT_FALSE(active("Group12"));
  game().DoorOpen();
  // The second press skips the entry too: this walker stays in boarding, yet the press is counted.
  EXPECT_TRUE(boarding.enabled());
  EXPECT_EQ(GamePlay::DoorBtnPressCounter, 2);
}

}  // namespace
}  // namespace fareway::test
