#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace fw {

class InputSink;

// What the gamepad reports this frame, before it reaches the input.
struct GamepadState {
  float steer = 0.0f;          // -1 full left to 1 full right
  float throttle = 0.0f;       // 0 to 1
  float brake = 0.0f;          // 0 to 1
  std::set<std::string> keys;  // keys the pad's buttons hold down
};

// The game controllers, through SDL's game controller API (its mapping
// database, the SDL_GAMECONTROLLERCONFIG variables, and a
// gamecontrollerdb.txt in the data folder). The left stick or the D-pad
// steers, the right trigger is the throttle and the left one the brake; A is
// the key "pad-a" (a name of its own, so that letting go of it never lets go
// of a keyboard key that is still held), Start "pad-start" and the D-pad's
// directions "pad-up", "pad-down", "pad-left" and "pad-right" (for the
// menus); B and Back are the device's back key "escape", which is only ever
// read as a press. Pads plugged in
// later join; an unplugged pad's inputs go to zero. Starting the subsystem
// can take seconds on some machines (device enumeration), so it waits for
// start(), which the runner calls once the first frame is on screen.
class Gamepads {
 public:
  // Ignored below this much stick travel, and the rest rescaled to 0..1.
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kTriggerDeadZone = 0.05f;

  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  // Returns false (and the game goes on without pads) when SDL cannot start them.
  bool start(const std::vector<std::filesystem::path>& mappingFiles = {});
  bool started() const { return started_; }
  // A pad was plugged in (device index) or unplugged (instance id).
  void deviceAdded(int deviceIndex);
  void deviceRemoved(int instanceId);
  int connected() const { return static_cast<int>(pads_.size()); }
  std::vector<std::string> names() const;

  // The combined state of every connected pad.
  GamepadState read() const;
  // Puts the state into the input: the axes "steer", "throttle" and
  // "brake", and the keys its buttons hold (released when they are let go
  // or the pad leaves). Without a pad it leaves the input alone.
  void apply(InputSink& input);
  // Applies a state read elsewhere (tests).
  void apply(const GamepadState& state, InputSink& input);

  // A raw stick value (-32768..32767) as -1..1 past the dead zone.
  static float stick(int raw);
  // A raw trigger value (0..32767) as 0..1 past the dead zone.
  static float trigger(int raw);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    int instanceId = -1;
  };
  bool started_ = false;
  std::vector<Pad> pads_;
  std::set<std::string> held_;  // keys this class holds down in the input
  bool driving_ = false;        // the axes were last written from a connected pad
};

}  // namespace fw
