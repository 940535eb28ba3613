#include "game/level/timer_test.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

// Seconds allowed for levels 14 to 20; levels 1 to 13 get 260 + 10 per level.
constexpr std::array<int, 7> kLateLimits = {185, 180, 170, 160, 150, 185, 180};
constexpr int kFirstLateLevel = 14;
constexpr int kLastLevel = 20;

void setLabel(const fw::Ref<fw::Text>& label, std::string text) {
  if (fw::Text* t = label.get()) t->setText(std::move(text));
}

// A number as the level and hit labels show it: after one space.
std::string spaced(int value) {
  std::string text(1, ' ');
  text += std::to_string(value);
  return text;
}

}  // namespace

void TimerTest::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void TimerTest::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("levelTime", levelTime);
  r.field("levelNo", levelNo);
  r.field("hitCounter", hitCounter);
  r.field("HitCounttext", HitCounttext);
  r.field("levelcoin", levelcoin);
  r.field("levelcointext", levelcointext);
  r.field("str", str);
  r.field("timer", timer);
  r.field("timerMinuts", timerMinuts);
  r.field("timerSeconds", timerSeconds);
  r.field("isTimer", isTimer);
}

std::string TimerTest::limitText(int level) {
  if (level >= 1 && level < kFirstLateLevel) return std::to_string(260 + 10 * level);
  if (level >= kFirstLateLevel && level <= kLastLevel) {
    return std::to_string(kLateLimits[static_cast<std::size_t>(level - kFirstLateLevel)]);
  }
  return {};
}

bool TimerTest::readLimit(const std::string& text, int& seconds) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && space(text[from])) ++from;
  while (to > from && space(text[to - 1])) --to;
  if (from < to && text[from] == '+') ++from;
  const char* first = text.data() + from;
  const char* last = text.data() + to;
  if (first == last) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return false;
  seconds = value;
  return true;
}

std::string TimerTest::twoDigits(float wholeValue) {
  const long v = std::lround(wholeValue);
  const long magnitude = v < 0 ? -v : v;
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  if (v < 0) digits.insert(digits.begin(), '-');
  return digits;
}

void TimerTest::Awake() { Instance = this; }

void TimerTest::Start() {
  LevelsTimer();
  str = levelTime ? levelTime->text() : std::string();
  int limit = 0;
  if (readLimit(str, limit)) {
    timer = static_cast<float>(limit);
    isTimer = true;
  } else {
    // A limit the scene cannot give in whole seconds: the level is not timed,
    // rather than failed at once.
    log().error("Level timer: the time limit \"" + str +
                "\" is not a whole number of seconds; the level is not timed");
    setLabel(HitCounttext, spaced(kStartHits));
    setEnabled(false);
  }
  hitCounter = kStartHits;
  setLabel(levelNo, spaced(MainMenuControllerOrvantaQX_Ridemark::levelNo));
  levelcoin = 0;
}

void TimerTest::LevelsTimer() {
  const std::string limit = limitText(MainMenuControllerOrvantaQX_Ridemark::levelNo);
  if (!limit.empty()) setLabel(levelTime, limit);
}

void TimerTest::Update() {
  // Once the level has ended the clock stands where it stopped: a fail
  // after a complete, or a clock reading -01:-15 over the fail panel, told
  // the player nothing true.
  if (const GamePlay* game = GamePlay::Instance.get(); game != nullptr && game->levelEnded) return;
  timer -= static_cast<float>(time().deltaTime());
  // Running out ends the level at 00:00.
  if (isTimer && timer < 0.0f) timer = 0.0f;
  timerMinuts = std::floor(timer / 60.0f);
  timerSeconds = std::floor(std::fmod(timer, 60.0f));
  std::string shown = twoDigits(timerMinuts);
  shown += ':';
  shown += twoDigits(timerSeconds);
  setLabel(levelTime, std::move(shown));
  if (timer <= 0.0f && isTimer) {
    isTimer = false;
    StartSequence(loadFail());
  }
  setLabel(HitCounttext, spaced(hitCounter));
}

fw::Sequence TimerTest::loadFail() {
  GamePlay* game = GamePlay::Instance.get();
  // The fail sequence sets the time scale back to 1 in the same call; with no
  // controller nothing would, so the game is left running.
  if (game != nullptr) {
    runtime().time().setTimeScale(0.0);
    game->LevelFail(FailReason::TimeUp);
  }
  co_await fw::Wait(kFailWait);
}

}  // namespace fareway
