/*
 * Opens the game scene for a chosen mode (1 outdoor, 2 indoor, 3 endless), level and bus, then
 * steps simulated time to check what is set at load and what follows after a delay. The level
 * objects and the bus pose change at 0.1 s, the livery at 0.3 s, and the briefing closes at 7 s.
 * Timed tests look shortly before and shortly after such a moment, so changing a delay in the game
 * means moving both checks. A stored value that the load itself should see has to be written
 * before open.
 */
#include "game/state/progress.hpp"
#include "game_fixture.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway::test {
namespace {

struct PlaceCase {
  std::string name;
  int mode;
  int levelNo;
  bool rain;
  std::string level;  // the one level object left active
  std::string pose;
};

class LevelPlacement : public GameTableTest<PlaceCase> {};

TEST_P(LevelPlacement, ShowsTheSceneryAtWakeAndPlacesTheLevelAndBusATenthOfASecondLater) {
  const PlaceCase& c = GetParam();
  open(c.mode, c.levelNo, 2);
  EXPECT_TRUE(active("Level/Environment"));
  EXPECT_EQ(active("Level/Rain"), c.rain);
  EXPECT_FALSE(active("Level/Snow"));
  EXPECT_FALSE(active("Level/Generator"));
  // No outdoor row selects level 5, so in those rows this object can be on only while the delayed
  // setup has not run yet.
  EXPECT_TRUE(active("Level/Outdoor/Level5")) << "level objects untouched before 0.1 s";
  EXPECT_EQ(LevelSeletion::Instance.get(), &level());

  advance(0.1);
  for (const char* mode : {"Outdoor", "Indoor"}) {
    for (int n = 1; n <= 10; ++n) {
      const std::string path = std::string("Level/") + mode + "/Level" + std::to_string(n);
      // True when the path belongs to the selected mode. For Indoor8 the outdoor half gives false
      // == true, so its ten objects must all stay on, while indoors only Level8 may remain.
      const bool levelsOfThisMode = (c.mode == 1) == (std::string(mode) == "Outdoor");
      EXPECT_EQ(active(path), path == c.level || !levelsOfThisMode) << path;
    }
  }
  const fw::Transform& bus = object("Bus").transform();
  const fw::Transform& pose = object(c.pose).transform();
  EXPECT_NEAR(glm::distance(bus.position(), pose.position()), 0.0f, kTol);
  // q and -q describe the same rotation, so the dot product of two equal poses may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(bus.rotation(), pose.rotation())), 1.0f, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelPlacement,
    ::testing::Values(PlaceCase{"Outdoor1", 1, 1, true, "Level/Outdoor/Level1", "Level/Poses/Out1"},
                      PlaceCase{"Outdoor2", 1, 2, false, "Level/Outdoor/Level2", "Level/Poses/Out2"},
                      PlaceCase{"Outdoor4", 1, 4, true, "Level/Outdoor/Level4", "Level/Poses/Out4"},
                      PlaceCase{"Indoor8", 2, 8, true, "Level/Indoor/Level8", "Level/Poses/In8"},
                      PlaceCase{"Indoor10", 2, 10, false, "Level/Indoor/Level10", "Level/Poses/In10"}),
    CaseName{});

TEST_F(GameTest, BeforeATenthOfASecondTheBusKeepsTheScenesPose) {
  open(1, 4, 1);
  advance(0.05);
  EXPECT_EQ(object("Bus").transform().position(), fw::Vec3(0.0f));
  // Level 4 is selected, so Level1 still being on shows that the other levels have not been hidden
  // at 0.05 s.
  EXPECT_TRUE(active("Level/Outdoor/Level1"));
}

TEST_F(GameTest, EndlessShowsTheGeneratorAndLeavesTheLevelsAndTheBusPose) {
  open(3, 1, 1);
  EXPECT_TRUE(active("Level/Generator"));
  EXPECT_FALSE(active("Level/LevelTime"));
  EXPECT_FALSE(active("Level/LevelNo"));
  EXPECT_TRUE(active("Level/EndlessCoin"));
  EXPECT_FALSE(active("Level/Gear"));
  EXPECT_FALSE(active("Level/Environment"));
  EXPECT_FALSE(active("Level/Rain"));
  EXPECT_EQ(object("Bus").transform().localScale(), fw::Vec3(0.9f));
  // Five times the 0.1 s delay of the level modes, so Level1 staying on in both groups means the
  // placement is skipped and not just late.
  advance(0.5);
  EXPECT_TRUE(active("Level/Outdoor/Level1"));
  EXPECT_TRUE(active("Level/Indoor/Level1"));
  EXPECT_EQ(object("Bus").transform().position(), fw::Vec3(0.0f));
}

TEST_F(GameTest, LevelModesKeepTheBusAtFullSize) {
  open(1, 1, 1);
  EXPECT_EQ(object("Bus").transform().localScale(), fw::Vec3(1.0f));
}

TEST_F(GameTest, ALevelTheSceneHasNoObjectForLeavesTheBusWhereTheSceneHasIt) {
  open(1, 15, 1);
  advance(0.5);
  // The scene has ten objects per mode. Level10 being off shows that the hiding still ran for
  // level 15; the bus keeps its place because there is no matching level.
  EXPECT_FALSE(active("Level/Outdoor/Level10"));
  EXPECT_EQ(object("Bus").transform().position(), fw::Vec3(0.0f));
}

TEST_F(GameTest, TheEndlessCoinLabelShowsTheStoredCountInEveryMode) {
  prefs().setInt(keys::endlessCoin, 250);
  open(1, 2, 1);
  EXPECT_EQ(text("Level/EndlessCoinLabel"), "  250");
  prefs().setInt(keys::endlessCoin, 300);
  // One frame is enough to pick up the new count, so the label has to be refreshed while the level
  // runs and not only at load.
  frames(1);
  EXPECT_EQ(text("Level/EndlessCoinLabel"), "  300");
}

TEST_F(GameTest, TheEndlessCoinLabelReadsZeroOnAFirstRun) {
  open(3, 1, 1);
  EXPECT_EQ(text("Level/EndlessCoinLabel"), "  0");
}

// For buses 1 to 4 the texture entry is the bus number minus one and the body alternates: bus 3
// takes texture 2 on body 0. With body -1 the texture is never read.
struct LiveryCase {
  std::string name;
  int carNumber;
  int body;     // material entry painted; -1: none
  int texture;  // Buses_Textures entry
};

class Livery : public GameTableTest<LiveryCase> {};

TEST_P(Livery, PaintsTheBodyOfTheChosenBusThreeTenthsOfASecondAfterLoad) {
  const LiveryCase& c = GetParam();
  open(1, 1, c.carNumber);
  advance(0.25);
  for (auto& body : handler().Body) EXPECT_EQ(body->mainTexture(), nullptr) << "not yet";
  advance(0.1);
  // Both bodies are checked so that paint on the wrong one fails too: for bus 4, body 0 must stay
  // null while body 1 gets texture 3.
  for (int b = 0; b < 2; ++b) {
    fw::Texture* expected = b == c.body ? handler().Buses_Textures[static_cast<std::size_t>(c.texture)].get() : nullptr;
    EXPECT_EQ(handler().Body[static_cast<std::size_t>(b)]->mainTexture(), expected) << "body " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Livery,
                         ::testing::Values(LiveryCase{"Bus1", 1, 0, 0}, LiveryCase{"Bus2", 2, 1, 1},
                                           LiveryCase{"Bus3", 3, 0, 2}, LiveryCase{"Bus4", 4, 1, 3},
                                           LiveryCase{"UnknownBus", 7, -1, 0}),
                         CaseName{});

TEST_F(GameTest, EndlessModeAppliesTheLiveryToo) {
  open(3, 1, 4);
  advance(0.35);
  EXPECT_EQ(handler().Body[1]->mainTexture(), handler().Buses_Textures[3].get());
}

// --- Briefing

TEST_F(GameTest, TheBriefingTypesTheLevelsInstruction) {
  open(2, 3, 1);
  EXPECT_EQ(Objective::Instance->Instructions.size(), 10u);
  EXPECT_EQ(TextTypeWritter::Instance->m_text, " Drive to stop 3");
  EXPECT_EQ(text("HUD/ObjectivePanel/Instruction"), "") << "the typing effect wrote its empty prefix";
  // One frame of 0.12 s uncovers the first two of 16 characters, the leading space and the D; the
  // other 14 must follow within the next second.
  frames(1, 0.12);
  EXPECT_EQ(text("HUD/ObjectivePanel/Instruction"), " D");
  advance(1.0);
  EXPECT_EQ(text("HUD/ObjectivePanel/Instruction"), " Drive to stop 3");
}

TEST_F(GameTest, TheBriefingClosesAfterSevenSecondsAndReleasesTheBus) {
  open(1, 3, 1);
  advance(6.9);
  EXPECT_TRUE(active("HUD/ObjectivePanel"));
  EXPECT_TRUE(kinematic());
  EXPECT_FALSE(active("HUD/EngineBtn"));
  advance(0.15);
  EXPECT_FALSE(active("HUD/ObjectivePanel"));
  EXPECT_FALSE(kinematic());
  EXPECT_TRUE(active("HUD/EngineBtn"));
}

TEST_F(GameTest, ALevelWithoutAnInstructionKeepsTheSceneTextAndStillCloses) {
  // The scene holds ten instructions, so level 11 has none. The typing effect then works on the
  // text already in the label, and the panel still closes at 7 s (1.0 + 6.1 = 7.1).
  open(1, 11, 1);
  EXPECT_EQ(TextTypeWritter::Instance->m_text, "scene text");
  advance(1.0);
  EXPECT_EQ(text("HUD/ObjectivePanel/Instruction"), "scene text");
  advance(6.1);
  EXPECT_FALSE(active("HUD/ObjectivePanel"));
  EXPECT_TRUE(active("HUD/EngineBtn"));
  EXPECT_FALSE(kinematic());
}

TEST_F(GameTest, ALevelBeyondTheScenesInstructionsKeepsTheSceneText) {
  open(3, 1, 1);  // no briefing yet
  auto& objective = *object("HUD/ObjectivePanel").getComponent<Objective>();
  // Cutting the list to two before the panel is activated puts level 3 past its end, so the limit
  // tested is the list's real length and not the usual ten.
  objective.Instructions.resize(2);
  select(1, 3, 1);
  object("HUD/ObjectivePanel").setActive(true);
  frames(1);
  EXPECT_EQ(TextTypeWritter::Instance->m_text, "scene text");
  advance(7.1);
  EXPECT_FALSE(active("HUD/ObjectivePanel"));
}

}  // namespace
}  // namespace fareway::test
