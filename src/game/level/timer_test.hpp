#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"
#include "engine/ui/text.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// The heads-up level timer of the level modes: gives each level number its
// time limit, counts it down as minutes and seconds, shows the level number
// and the hit count, and fails the level once when the time runs out. It
// sits on the level time display, which the level set-up hides (and so
// never wakes) in endless mode.
class TimerTest : public fw::Behaviour {
  FW_COMPONENT(TimerTest)
 public:
  // Seconds of scaled time the timeout sequence lasts after asking for the fail.
  static constexpr double kFailWait = 2.1;
  static constexpr int kStartHits = 3;

  fw::Ref<fw::Text> levelTime;  // the limit in whole seconds, then the time left as mm:ss
  fw::Ref<fw::Text> levelNo;    // the level number
  int hitCounter = kStartHits;
  fw::Ref<fw::Text> HitCounttext;
  int levelcoin = 0;
  fw::Ref<fw::Text> levelcointext;

 private:
  std::string str;  // the limit as read back from levelTime

 public:
  float timer = 0.0f;         // seconds left
  float timerMinuts = 0.0f;   // whole minutes of timer
  float timerSeconds = 0.0f;  // whole seconds of timer within its minute

 private:
  bool isTimer = false;  // the countdown may still fail the level

 public:
  static inline fw::Ref<TimerTest> Instance;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The limit text of a level number ("270" for level 1); empty for a number
  // the table does not hold, which leaves the limit to the scene's text.
  static std::string limitText(int levelNo);
  // Reads a limit text as a whole number of seconds, as the label holds it
  // (spaces around it allowed); false when it is not one.
  static bool readLimit(const std::string& text, int& seconds);
  // Minutes or seconds as the label shows them: at least two digits.
  static std::string twoDigits(float wholeValue);

 private:
  void LevelsTimer();
  fw::Sequence loadFail();
};

}  // namespace fareway
