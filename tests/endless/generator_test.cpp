/*
 * Checks how the endless road grows: which kind of chunk may follow, where it is put, and what
 * happens when the bus leaves a chunk. The fixture's start() loads a scene and switches its
 * generator on, and laid() then lists the chunks in the order they were laid. Most exits are
 * played by calling OnTriggerExit directly with a chosen collider, so no driving is needed.
 * Leaving a chunk does two separate things: it pays coins, and it tells the listening generators
 * to lay another.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "road_fixture.hpp"

namespace fareway::test {
namespace {

using D = Direction;

fw::Vec3 at(const fw::GameObject* o) { return o->transform().position(); }

void expectAt(const fw::GameObject* o, fw::Vec3 want) {
  const fw::Vec3 p = at(o);
  EXPECT_NEAR(p.x, want.x, 1e-4);
  EXPECT_NEAR(p.y, want.y, 1e-4);
  EXPECT_NEAR(p.z, want.z, 1e-4);
}

// The first kind is a starting point and is not laid itself, so the ten chunks stand at z = 10 to
// 100 and not at 0 to 90. The bus ends up at the place the fixture gives SpawnerPlayer.
TEST_F(RoadTest, StraightNorthChunksAreLaidTenMetresApart) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north);
  const auto chunks = laid();
  ASSERT_EQ(chunks.size(), 10u);
  for (std::size_t i = 0; i < chunks.size(); ++i)
    expectAt(chunks[i], {0.0f, 0.0f, 10.0f * static_cast<float>(i + 1)});
  EXPECT_EQ(generator().previousChunk.get(), &north);
  expectAt(&bus(), {3.0f, 0.0f, 12.0f});
}

// One exit side of the first chunk, and what must follow from it. The unequal size shows which
// axis was used: 20 along x for East and West, 10 along z for North and South.
struct ExitCase {
  const char* name;
  D exit;
  D entry;        // the side the next chunk must come in by
  fw::Vec3 next;  // where it goes, after a first chunk of size (20, 10)
};

class ExitSide : public RoadTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitSide, NextChunkGoesOnePreviousSizeThroughTheExitAndEntersFacingIt) {
  const ExitCase c = GetParam();
  LevelChunkData& first = kind("First", D::South, c.exit, {20.0f, 10.0f});
  // One kind for every entry side, each leaving the way it came, so the run keeps its heading.
  std::vector<LevelChunkData*> pool;
  // With all four entry sides on offer, a generator that ignored the rule could pick a wrong one;
  // just one of them can follow a given exit.
  for (D entry : {D::North, D::East, D::South, D::West}) {
    pool.push_back(
        &kind(std::string("In") + std::string(directionName(entry)), entry, opposite(entry), {20.0f, 10.0f}));
  }
  start(pool, &first, 1);
  const auto chunks = laid();
  ASSERT_EQ(chunks.size(), 1u);
  expectAt(chunks[0], c.next);
  EXPECT_EQ(generator().previousChunk->entryDirection, c.entry);
}

INSTANTIATE_TEST_SUITE_P(Sides, ExitSide,
                         ::testing::Values(ExitCase{"North", D::North, D::South, {0.0f, 0.0f, 10.0f}},
                                           ExitCase{"East", D::East, D::West, {20.0f, 0.0f, 0.0f}},
                                           ExitCase{"South", D::South, D::North, {0.0f, 0.0f, -10.0f}},
                                           ExitCase{"West", D::West, D::East, {-20.0f, 0.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first step is the first kind's 20, the later ones Wide's 50, giving 20, 70 and 120. Stepping
// by the new chunk's size would give 50, 100 and 150. Distractor comes in by the South, so it
// cannot follow an exit to the East.
TEST_F(RoadTest, TheStepIsThePreviousChunksSizeNotTheNewOnes) {
  LevelChunkData& first = kind("First", D::South, D::East, {20.0f, 10.0f});
  LevelChunkData& wide = kind("Wide", D::West, D::East, {50.0f, 10.0f});
  LevelChunkData& distractor = kind("Distractor", D::South, D::North);
  start({&distractor, &wide}, &first, 3);
  const auto chunks = laid();
  ASSERT_EQ(chunks.size(), 3u);
  expectAt(chunks[0], {20.0f, 0.0f, 0.0f});
  expectAt(chunks[1], {70.0f, 0.0f, 0.0f});
  expectAt(chunks[2], {120.0f, 0.0f, 0.0f});
  for (auto* c : chunks) EXPECT_EQ(c->name(), "Wide#0");
}

// First leaves by the East, but the pool's one kind comes in by the South. The generator logs this
// and leaves its position alone, instead of laying a chunk that does not join.
TEST_F(RoadTest, WithNoKindThatCanFollowNothingIsLaidAndTheRoadKeepsItsPlace) {
  LevelChunkData& first = kind("First", D::South, D::East);
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &first, 3);
  EXPECT_TRUE(laid().empty());
  EXPECT_EQ(generator().spawnPosition, fw::Vec3(0.0f));
  EXPECT_TRUE(runtime.log().contains("Endless road: no chunk kind enters from the West to follow \"First\""));
}

// Here the kind does fit by its sides, but has no variants. Neither the position nor the previous
// kind may move on, or a later chunk would be laid beyond a gap.
TEST_F(RoadTest, AKindWithoutATemplateLaysNothingAndTheRoadKeepsItsPlace) {
  LevelChunkData& north = kind("North", D::South, D::North);
  LevelChunkData& empty = kind("Empty", D::South, D::North, {10.0f, 10.0f}, 0);
  start({&empty}, &north, 2);
  EXPECT_TRUE(laid().empty());
  EXPECT_EQ(generator().spawnPosition, fw::Vec3(0.0f));
  EXPECT_EQ(generator().previousChunk.get(), &north);
  EXPECT_TRUE(runtime.log().contains("Endless road: the chunk kind \"Empty\" has no template to lay"));
}

TEST_F(RoadTest, NoChunksAreLaidAtStartWhenNoneAreAsked) {
  LevelChunkData& north = kind("North", D::South, D::North);
  // A negative count is treated as zero.
  start({&north}, &north, -2);
  EXPECT_TRUE(laid().empty());
}

// The move is added to the origin, not put in its place: (5, 0, 0) becomes (5, 3, -1), and the
// third step of z = 30 then lands at (5, 3, 29). Chunks already laid stay where they were.
TEST_F(RoadTest, UpdateSpawnOriginMovesOnlyTheChunksLaidAfterIt) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 2, {5.0f, 0.0f, 0.0f});
  generator().UpdateSpawnOrigin({0.0f, 3.0f, -1.0f});
  generator().PickAndSpawnChunk();
  const auto chunks = laid();
  ASSERT_EQ(chunks.size(), 3u);
  expectAt(chunks[0], {5.0f, 0.0f, 10.0f});
  expectAt(chunks[1], {5.0f, 0.0f, 20.0f});
  expectAt(chunks[2], {5.0f, 3.0f, 29.0f});
}

// The extra frames after the release show that one press lays one chunk and nothing follows later.
TEST_F(RoadTest, KeyTLaysOneMoreChunkAtTheFarEndWithoutPaying) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 2);
  runtime.input().reportKeyDown("t");
  frames(1);
  runtime.input().reportKeyUp("t");
  frames(3);
  const auto chunks = laid();
  ASSERT_EQ(chunks.size(), 3u);
  expectAt(chunks[2], {0.0f, 0.0f, 30.0f});
  EXPECT_EQ(generator().spawnPosition, fw::Vec3(0.0f, 0.0f, 30.0f));
  EXPECT_EQ(coins(), 0);
}

// The second exit must find the chunk already marked: 250 becomes 300, not 350. Endless coins are
// stored apart from "coins", which must keep its 7.
TEST_F(RoadTest, AnExitVolumeLeftTwiceLaysOneChunkAndPaysFiftyOnce) {
  LevelChunkData& north = kind("North", D::South, D::North);
  runtime.prefs().setInt("endlessCoin", 250);
  runtime.prefs().setInt("coins", 7);
  start({&north}, &north, 2);
  // The reference stays good while more chunks are laid: the scene's list holds pointers, so the
  // objects themselves do not move as it grows.
  fw::GameObject& first = *laid()[0];
  exitOf(first).OnTriggerExit(busCollider());
  exitOf(first).OnTriggerExit(busCollider());
  EXPECT_EQ(laid().size(), 3u);
  EXPECT_EQ(coins(), 300);
  EXPECT_EQ(runtime.prefs().getInt("coins", 0), 7);
  EXPECT_TRUE(exitOf(first).exited);
}

// Starting 10 below the limit, a payment of 50 would overflow the int. The first exit must stop at
// the limit, and the second must stay there.
TEST_F(RoadTest, EndlessCoinsStopAtTheLargestStorableValue) {
  LevelChunkData& north = kind("North", D::South, D::North);
  runtime.prefs().setInt("endlessCoin", std::numeric_limits<int>::max() - 10);
  start({&north}, &north, 2);
  exitOf(*laid()[0]).OnTriggerExit(busCollider());
  exitOf(*laid()[1]).OnTriggerExit(busCollider());
  EXPECT_EQ(coins(), std::numeric_limits<int>::max());
}

// A car without CarTag must not use up the exit: exited stays false, so the bus can still trigger
// it.
TEST_F(RoadTest, AColliderWithoutTheMarkerLeavingDoesNothing) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 2);
  fw::GameObject& first = *laid()[0];
  exitOf(first).OnTriggerExit(carCollider());
  EXPECT_EQ(laid().size(), 2u);
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(exitOf(first).exited);
  // The bus leaving afterwards still counts.
  exitOf(first).OnTriggerExit(busCollider());
  EXPECT_EQ(laid().size(), 3u);
}

// The delay is 5 seconds. Frames last 1/60 second, so the checks at 4.9 and 5.05 fall clearly on
// either side of it. laid() counts inactive chunks too, which shows the old one is switched off
// and not removed.
TEST_F(RoadTest, APassedChunkSwitchesOffAfterItsDelayAndStaysInTheScene) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 2);
  fw::GameObject& first = *laid()[0];
  exitOf(first).OnTriggerExit(busCollider());
  const double left = runtime.time().time();
  while (runtime.time().time() < left + 4.9) frames(1);
  EXPECT_TRUE(first.activeSelf());
  while (runtime.time().time() < left + 5.05) frames(1);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(laid().size(), 3u);
}

TEST_F(RoadTest, EveryEnabledGeneratorLaysOnAnExitAndADisabledOneStopsListening) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 1);
  // A second generator on the same road, laying from its own origin.
  fw::GameObject& other = runtime.instantiate(std::make_unique<fw::GameObject>("Second"));
  auto& second = other.addComponent<LevelLayoutGenerator>();
  second.levelChunkData.emplace_back(&north);
  second.firstChunk = &north;
  // The second generator lays nothing at its start, so its first chunk comes from the exit below
  // and stands one step from its own origin.
  second.chunksToSpawn = 0;
  second.spawnOrigin = {100.0f, 0.0f, 0.0f};
  frames(1);
  ASSERT_EQ(TriggerExit::OnChunkExited.size(), 2u);

  exitOf(*laid()[0]).OnTriggerExit(busCollider());
  auto chunks = laid();
  ASSERT_EQ(chunks.size(), 3u);
  expectAt(chunks[1], {0.0f, 0.0f, 20.0f});
  expectAt(chunks[2], {100.0f, 0.0f, 10.0f});

  // The first generator goes; exactly its subscription goes with it.
  generatorObject().setActive(false);
  EXPECT_EQ(TriggerExit::OnChunkExited.size(), 1u);
  // With the first generator off, the road at x = 0 gains nothing and only the second grows. The
  // list must be fetched again, as laid() returns a snapshot.
  exitOf(*chunks[1]).OnTriggerExit(busCollider());
  chunks = laid();
  ASSERT_EQ(chunks.size(), 4u);
  expectAt(chunks[3], {100.0f, 0.0f, 20.0f});
}

// The payment comes from the exit itself and not from a generator, so it must not depend on there
// being a listener.
TEST_F(RoadTest, AnExitWithNoGeneratorListeningStillPays) {
  LevelChunkData& north = kind("North", D::South, D::North);
  start({&north}, &north, 1);
  fw::GameObject& chunk = *laid()[0];
  generatorObject().setActive(false);
  EXPECT_EQ(TriggerExit::OnChunkExited.size(), 0u);
  exitOf(chunk).OnTriggerExit(busCollider());
  EXPECT_EQ(laid().size(), 1u);
  EXPECT_EQ(coins(), 50);
}

TEST_F(RoadTest, EachVariantOfAKindIsLaid) {
  LevelChunkData& north = kind("North", D::South, D::North, {10.0f, 10.0f}, 3);
  // With three variants drawn evenly, the chance that 40 chunks miss a given one is (2/3)^40,
  // about one in eleven million.
  start({&north}, &north, 40);
  std::set<std::string> seen;
  for (auto* c : laid()) seen.insert(c->name());
  EXPECT_EQ(seen, (std::set<std::string>{"North#0", "North#1", "North#2"}));
}

}  // namespace
}  // namespace fareway::test
