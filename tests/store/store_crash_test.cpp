#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/store/preference_store.hpp"
#include "store_fixture.hpp"

namespace fw::test {
namespace {

constexpr int kRounds = 120;
// Longest wait before the kill, in microseconds: long enough for dozens of writes.
constexpr int kLongestLifeUs = 15000;
// Every this many rounds the kill is not held back until writing has begun, so
// that some kills land while the store opens and recovers its log.
constexpr int kEarlyKillEvery = 5;
// How long a writer may take to make its first write, in milliseconds.
constexpr int kFirstWriteTimeoutMs = 10000;

// What the writer sends after each write of its round has returned.
struct Ack {
  std::int32_t round;
  std::int32_t index;
};

std::string key(int round, int index) {
  std::string text = "r";
  text += std::to_string(round);
  text += "/k";
  text += std::to_string(index);
  return text;
}
std::string latestKey(int round) {
  std::string text = "r";
  text += std::to_string(round);
  text += "/latest";
  return text;
}
int value(int round, int index) { return round * 100000 + index; }

// Runs in the forked child until it is killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int round, int ackFd) {
  auto store = PreferenceStore::open(folder, [](const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
  });
  for (int i = 0; i < 100000; ++i) {
    store->setInt(key(round, i), value(round, i));
    store->setInt(latestKey(round), i);
    const Ack ack{round, i};
    if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) ::_exit(3);
  }
  ::_exit(0);
}

// The last acknowledged write of a round, or -1 when none returned.
int runRound(const std::filesystem::path& folder, int round, bool early, int lifeUs) {
  int fds[2];
  if (::pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    writeUntilKilled(folder, round, fds[1]);
  }
  ::close(fds[1]);
  if (!early) {
    pollfd firstAck{fds[0], POLLIN, 0};
    EXPECT_EQ(::poll(&firstAck, 1, kFirstWriteTimeoutMs), 1)
        << "writer of round " << round << " wrote nothing";
  }
  ::usleep(static_cast<useconds_t>(lifeUs));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer of round " << round << " ended by itself, status " << status;

  int last = -1;
  Ack ack{};
  while (::read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
    EXPECT_EQ(ack.round, round);
    EXPECT_EQ(ack.index, last + 1);
    last = ack.index;
  }
  ::close(fds[0]);
  return last;
}

TEST(StoreCrashTest, EveryWriteThatReturnedSurvivesAKill) {
  TempFolder folder;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> life(0, kLongestLifeUs);

  std::vector<int> lastAcked(kRounds);
  for (int round = 0; round < kRounds; ++round)
    lastAcked[round] = runRound(folder.path(), round, round % kEarlyKillEvery == 0, life(random));

  Reports reports;
  auto store = PreferenceStore::open(folder.path(), reports.reporter());
  EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
  EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.sqlite3.bad-").empty());

  int roundsWithWrites = 0;
  int writesChecked = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int last = lastAcked[round];
    if (last < 0) continue;
    ++roundsWithWrites;
    for (int i = 0; i <= last; ++i, ++writesChecked) {
      ASSERT_EQ(store->getInt(key(round, i), -1), value(round, i))
          << "round " << round << " lost write " << i;
    }
    // The write after the last acknowledged one may have landed before the kill, no later one.
    const int latest = store->getInt(latestKey(round), -1);
    EXPECT_TRUE(latest == last || latest == last + 1)
        << "round " << round << ": " << latest << " after " << last;
    EXPECT_FALSE(store->hasKey(key(round, last + 2))) << "round " << round;
  }
  EXPECT_GE(roundsWithWrites, kRounds - kRounds / kEarlyKillEvery);
  RecordProperty("writes_checked", writesChecked);
}

}  // namespace
}  // namespace fw::test
