/*
 * Checks the unlock bookkeeping and the capped addition with tables of cases. Each unlock case
 * seeds an in-memory store of its own, applies the rule once for a mode and level, then reads both
 * level keys back, so a write to the wrong key shows up as well as a wrong number. The sums run
 * without a store.
 */
#include "game/state/progress.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/store/preference_store.hpp"

namespace fareway::test {
namespace {

struct UnlockCase {
  std::string name;
  int mode;
  int levelNo;
  std::optional<int> levels;   // stored before; empty: absent
  std::optional<int> levels1;  // stored before; empty: absent
  // Empty here means the key must still be absent afterwards, which is not the same as holding 0.
  std::optional<int> levelsAfter;
  std::optional<int> levels1After;
};

class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};

// Asks for the key first, so that an absent key cannot pass for a stored number.
std::optional<int> read(const fw::PreferenceStore& store, std::string_view key) {
  if (!store.hasKey(key)) return std::nullopt;
  return store.getInt(key);
}

TEST_P(UnlockRule, RaisesTheModesKeyToOneBeyondTheLevelWhileItIsNineOrLess) {
  const UnlockCase& c = GetParam();
  auto store = fw::PreferenceStore::inMemory();
  if (c.levels) store->setInt(keys::levels, *c.levels);
  if (c.levels1) store->setInt(keys::levels1, *c.levels1);

  Progress::applyUnlockRule(*store, c.mode, c.levelNo);

  EXPECT_EQ(read(*store, keys::levels), c.levelsAfter);
  EXPECT_EQ(read(*store, keys::levels1), c.levels1After);
}

// The limit of nine applies to the stored number, not to the level played. Indoor level 10 with 9
// stored therefore gives 11, while with 10 stored it stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Table, UnlockRule,
    ::testing::Values(UnlockCase{"FirstLevelOnAFreshStore", 1, 1, {}, {}, 2, {}},
                      UnlockCase{"Level3WithTwoStored", 1, 3, 2, {}, 4, {}},
                      UnlockCase{"ReplayingAnEarlierLevelNeverLowers", 1, 1, 4, {}, 4, {}},
                      UnlockCase{"SameLevelAgainChangesNothing", 1, 3, 4, {}, 4, {}},
                      UnlockCase{"Level9ReachesTen", 1, 9, 9, {}, 10, {}},
                      UnlockCase{"Level10WithTenStaysTen", 1, 10, 10, {}, 10, {}},
                      UnlockCase{"IndoorLevel10WithTenStaysTen", 2, 10, {}, 10, {}, 10},
                      UnlockCase{"IndoorLevel10WithNineBecomesEleven", 2, 10, {}, 9, {}, 11},
                      UnlockCase{"IndoorUsesLevels1Only", 2, 4, 1, 2, 1, 5},
                      UnlockCase{"OutdoorLeavesLevels1Alone", 1, 4, 2, 7, 5, 7},
                      UnlockCase{"ValueAboveNineIsNeverRaised", 1, 12, 10, {}, 10, {}},
                      UnlockCase{"EndlessWritesNoKey", 3, 1, {}, {}, {}, {}},
                      UnlockCase{"NoModeWritesNoKey", 0, 5, 3, 3, 3, 3}),
    [](const auto& info) { return info.param.name; });

struct CapCase {
  std::string name;
  int value;
  int amount;
  int sum;
};

class CappedSum : public ::testing::TestWithParam<CapCase> {};

TEST_P(CappedSum, StopsAtTheLargestStorableValueInsteadOfWrapping) {
  EXPECT_EQ(Progress::addCapped(GetParam().value, GetParam().amount), GetParam().sum);
}

// INT_MAX - 49 plus 50 is one more than an int can hold, so the sum stays at INT_MAX. The last row
// does the same downwards: INT_MIN + 1 less 5 stops at INT_MIN.
INSTANTIATE_TEST_SUITE_P(Table, CappedSum,
                         ::testing::Values(CapCase{"Plain", 200, 1500, 1700},
                                           CapCase{"ExactlyToTheTop", INT_MAX - 50, 50, INT_MAX},
                                           CapCase{"OnePastTheTop", INT_MAX - 49, 50, INT_MAX},
                                           CapCase{"AlreadyAtTheTop", INT_MAX, 1, INT_MAX},
                                           CapCase{"DownToTheBottom", INT_MIN + 1, -5, INT_MIN}),
                         [](const auto& info) { return info.param.name; });

// An empty name stands for a mode without a key, matching the table rows for modes 3 and 0 that
// leave the store as it was.
TEST(UnlockKey, NamesTheKeyOfEachLevelMode) {
  EXPECT_EQ(Progress::unlockKey(1), "levels");
  EXPECT_EQ(Progress::unlockKey(2), "levels1");
  EXPECT_TRUE(Progress::unlockKey(3).empty());
  EXPECT_TRUE(Progress::unlockKey(0).empty());
}

}  // namespace
}  // namespace fareway::test
