// Kills the game with SIGKILL at seeded random moments while it completes
// levels, buys a bus and passes endless chunks, and checks what it left: a
// sound store holding every write the game was told is stored, and no
// purchase or completion half done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_folder.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/preference_store.hpp"
#include "journaling_store.hpp"

namespace fareway::test {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

// FAREWAY_KILL_ROUNDS sets the number of rounds (the long run uses 2000).
int rounds() {
  const char* text = std::getenv("FAREWAY_KILL_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

constexpr const char* kPlay = R"(select mode=1 levelNo=1 carNumber=1
load GamePlay
call GamePlay LevelComplete
frames 2
select levelNo=2
load GamePlay
call GamePlay LevelComplete
frames 2
select levelNo=3
load GamePlay
call GamePlay LevelComplete
frames 2
load MainMenu
call MainMenuControllerOrvantaQX_Ridemark CarNumberIncrease
call MainMenuControllerOrvantaQX_Ridemark BuyMethod
select mode=3
load GamePlay
enter TriggerExit#0
frames 1
leave TriggerExit#0
frames 2
enter TriggerExit#1
frames 1
leave TriggerExit#1
frames 2
)";

// Plays kPlay once on the store in `folder`, journaling to `fd`, and exits.
[[noreturn]] void play(const fs::path& folder, int fd) {
  {
    fw::Runtime runtime;
    runtime.setPreferenceStore(std::make_unique<JournalingStore>(
        fw::PreferenceStore::open(folder,
                                  [](const std::string& line) {
                                    const std::string text = line + "\n";
                                    (void)!::write(STDERR_FILENO, text.data(), text.size());
                                  }),
        fd));
    GameOptions options;
    options.dataFolder = folder;
    installGame(runtime, options);
    scenario::ScenarioRunner runner(runtime);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runner.runText(kPlay, "kill_play.scn", out, err);
    if (status != 0) {
      const std::string text = out.str() + err.str();
      (void)!::write(STDERR_FILENO, text.data(), text.size());
      ::_exit(10 + status);
    }
  }
  ::_exit(0);
}

// The values the journal says are stored, and those of a commit that was under way.
struct Journal {
  Values done;
  Values tried;  // applied on top of done
  bool underWay = false;
};

Journal readJournal(const fs::path& file) {
  Journal journal;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line == "done") {
      for (const auto& [key, value] : journal.tried) journal.done[key] = value;
      journal.tried.clear();
      journal.underWay = false;
    } else if (line.rfind("try", 0) == 0) {
      std::istringstream words(line.substr(3));
      for (std::string word; words >> word;)
        journal.tried[word.substr(0, word.find('='))] = word.substr(word.find('=') + 1);
      journal.underWay = true;
    }
  }
  return journal;
}

// What the file holds, read without the game; fails the test when it is not sound.
Values readStore(const fs::path& file, std::string& problem) {
  Values values;
  sqlite3* db = nullptr;
  // Read-write, as the next start would open it: a killed writer may leave a log to recover.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = "cannot open";
  } else {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    if (sqlite3_step(s) != SQLITE_ROW) {
      problem = std::string("integrity_check did not run: ") + sqlite3_errmsg(db);
    } else if (const std::string check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
               check != "ok") {
      problem = "integrity_check: " + check;
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return values;
}

Values without(Values values, const std::string& absent = "absent") {
  std::erase_if(values, [&](const auto& entry) { return entry.second == absent; });
  return values;
}

int number(const Values& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? 0 : std::stoi(it->second);
}

// Every coin is accounted for: paid by a completed level, or spent on a bus that is owned.
bool ledgerHolds(const Values& v) {
  const int completed = std::max(0, number(v, "levels") - 1);
  const int spent = 4000 * number(v, "Truck1") + 6000 * number(v, "Truck2") + 25000 * number(v, "Truck3");
  return number(v, "coins") + spent == 1500 * completed;
}

struct RoundOutcome {
  bool killed = false;
  int writesDone = 0;
};

std::string describe(const Values& values) {
  std::string text;
  for (const auto& [key, value] : values) text += " " + key + "=" + value;
  return text.empty() ? " (nothing)" : text;
}

// Rounds that play at the same time, each on its own folder.
constexpr int kRoundsAtOnce = 4;

struct Round {
  fs::path folder;
  pid_t child = 0;
  std::chrono::steady_clock::time_point killAt;
  bool killed = false;
  int status = 0;
};

Round startRound(const fs::path& folder, std::chrono::microseconds life) {
  fs::create_directories(folder);
  const int fd = ::open((folder / "journal").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Round round{folder, ::fork(), std::chrono::steady_clock::now() + life};
  if (round.child == 0) play(folder, fd);
  ::close(fd);
  return round;
}

// Waits for every round to end, killing each at its moment.
void endRounds(std::vector<Round>& rounds) {
  for (std::size_t left = rounds.size(); left > 0;) {
    for (Round& round : rounds) {
      if (round.child == 0) continue;
      if (::waitpid(round.child, &round.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() < round.killAt) continue;
        ::kill(round.child, SIGKILL);
        ::waitpid(round.child, &round.status, 0);
        round.killed = true;
      }
      round.child = 0;
      --left;
    }
    ::usleep(200);
  }
}

// Checks what a round left; returns how many keys it had been told are stored.
int checkRound(const Round& round) {
  if (!round.killed) {
    EXPECT_TRUE(WIFEXITED(round.status) && WEXITSTATUS(round.status) == 0)
        << "the play ended with " << round.status;
  }
  const Journal journal = readJournal(round.folder / "journal");
  if (!fs::exists(round.folder / "prefs.sqlite3")) {
    EXPECT_TRUE(journal.done.empty()) << "the store is gone after writes were done";
    return 0;
  }
  std::string problem;
  const Values stored = readStore(round.folder / "prefs.sqlite3", problem);
  EXPECT_EQ(problem, "");
  const Values done = without(journal.done);
  Values next = journal.done;
  for (const auto& [key, value] : journal.tried) next[key] = value;
  EXPECT_TRUE(stored == done || (journal.underWay && stored == without(next)))
      << "stored:" << describe(stored) << "\nreported done:" << describe(done);
  EXPECT_TRUE(ledgerHolds(stored)) << "a purchase or a completion is half done:" << describe(stored);
  return static_cast<int>(journal.done.size());
}

TEST(KillDuringPlay, EveryReportedWriteSurvivesAndNothingIsHalfDone) {
  const DataFolder scratch = DataFolder::temporary();
  // How long one whole play takes here (the shortest of three), to spread the kills over it.
  auto playTime = std::chrono::microseconds::max();
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Round> whole{
        startRound(scratch.path() / ("whole" + std::to_string(i)), std::chrono::seconds(60))};
    endRounds(whole);
    playTime = std::min(playTime, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start));
    ASSERT_FALSE(whole[0].killed) << "one play took over a minute";
    ASSERT_GT(checkRound(whole[0]), 0);
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Within a lone play: four plays at once run no faster than one, so every
  // kill lands before its play would end, on a quiet machine as on a busy one.
  std::uniform_int_distribution<long> life(0, playTime.count());
  int killed = 0;
  int withWrites = 0;
  int done = 0;
  while (done < rounds() && !HasFailure()) {
    std::vector<Round> batch;
    for (int i = 0; i < kRoundsAtOnce && done + i < rounds(); ++i) {
      batch.push_back(
          startRound(scratch.path() / std::to_string(done + i), std::chrono::microseconds(life(random))));
    }
    endRounds(batch);
    for (const Round& round : batch) {
      killed += round.killed;
      withWrites += checkRound(round) > 0;
      fs::remove_all(round.folder);
    }
    done += static_cast<int>(batch.size());
  }
  std::printf("kill rounds: %d, killed mid-play: %d, with reported writes: %d, one play: %.0f ms\n", done,
              killed, withWrites, playTime.count() / 1000.0);
  if (!HasFailure()) {
    EXPECT_GE(killed, rounds() / 2) << "the kills missed the play";
  }
}

}  // namespace
}  // namespace fareway::test
