/*
 * Merges the connected pads into one GamepadState and passes it to the input as axes and key
 * events. deviceAdded() opens pads, from start() or when one is plugged in later, and they stay in
 * pads_ until deviceRemoved() or destruction. apply(InputSink&) polls them through read(), then
 * the other apply() compares the keys with held_, so the input hears of a key when it changes, not
 * every frame. start() has to succeed first: until then deviceAdded() ignores pads.
 */
#include "platform/gamepads.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/input_sink.hpp"

namespace fw {

namespace {

float pastDeadZone(float v, float dead) {
  const float a = std::abs(v);
  if (a <= dead) return 0.0f;
  return std::copysign(std::min((a - dead) / (1.0f - dead), 1.0f), v);
}

}  // namespace

Gamepads::~Gamepads() {
  // Controllers are closed before the subsystem they belong to shuts down.
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Clamping -32768 to -32767 makes full left exactly -1, the mirror of full right.
float Gamepads::stick(int raw) {
  return pastDeadZone(static_cast<float>(std::clamp(raw, -32767, 32767)) / 32767.0f, kStickDeadZone);
}

float Gamepads::trigger(int raw) {
  return pastDeadZone(static_cast<float>(std::clamp(raw, 0, 32767)) / 32767.0f, kTriggerDeadZone);
}

bool Gamepads::start(const std::vector<std::filesystem::path>& mappingFiles) {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  started_ = true;
  for (const auto& file : mappingFiles) {
    std::error_code ec;
    // With ec, a path that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) SDL_GameControllerAddMappingsFromFile(file.c_str());
  }
  // Pads already plugged in arrive as added events too; opening them here
  // as well is harmless (deviceAdded skips a pad it has).
  for (int i = 0; i < SDL_NumJoysticks(); ++i) deviceAdded(i);
  return true;
}

void Gamepads::deviceAdded(int deviceIndex) {
  if (!started_ || !SDL_IsGameController(deviceIndex)) return;
  // Device indices shift as pads come and go, so a pad is known by its instance id, which
  // deviceRemoved() looks up.
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_) {
    if (p.instanceId == id) return;
  }
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) pads_.push_back({c, id});
}

void Gamepads::deviceRemoved(int instanceId) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instanceId == instanceId) {
      SDL_GameControllerClose(it->controller);
      pads_.erase(it);
      return;
    }
  }
}

std::vector<std::string> Gamepads::names() const {
  std::vector<std::string> out;
  for (const Pad& p : pads_) {
    const char* name = SDL_GameControllerName(p.controller);
    out.emplace_back(name != nullptr ? name : "unnamed game controller");
  }
  return out;
}

GamepadState Gamepads::read() const {
  GamepadState s;
  for (const Pad& p : pads_) {
    SDL_GameController* c = p.controller;
    float steer = stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    // A pressed D-pad overrides the stick, and right wins if both directions are down.
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0) steer = -1.0f;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0) steer = 1.0f;
    // Several pads: the one pushed furthest steers.
    if (std::abs(steer) > std::abs(s.steer)) s.steer = steer;
    s.throttle =
        std::max(s.throttle, trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    s.brake = std::max(s.brake, trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0) s.keys.insert("pad-a");
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START) != 0) s.keys.insert("pad-start");
    // The D-pad also moves between the buttons of a menu.
    const std::pair<SDL_GameControllerButton, const char*> dpad[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad-up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad-down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad-left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad-right"}};
    for (const auto& [button, key] : dpad) {
      if (SDL_GameControllerGetButton(c, button) != 0) s.keys.insert(key);
    }
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0 ||
        SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_BACK) != 0) {
      s.keys.insert("escape");
    }
  }
  return s;
}

void Gamepads::apply(InputSink& input) {
  // Without a pad the axes are left to whoever else drives them (an
  // autopilot); the frame after the last pad leaves, they go to zero once.
  if (pads_.empty() && !driving_) return;
  // After the last pad leaves, read() gives a default state: this call zeroes the axes and
  // releases the keys in held_, and driving_ then turns false.
  apply(read(), input);
  driving_ = !pads_.empty();
}

void Gamepads::apply(const GamepadState& state, InputSink& input) {
  input.setAxis("steer", state.steer);
  input.setAxis("throttle", state.throttle);
  input.setAxis("brake", state.brake);
  // The state's keys are a union over the pads, so a key held on two of them goes up once both let
  // go.
  for (const std::string& key : held_) {
    if (state.keys.count(key) == 0) input.reportKeyUp(key);
  }
  for (const std::string& key : state.keys) {
    if (held_.count(key) == 0) input.reportKeyDown(key);
  }
  held_ = state.keys;
}

}  // namespace fw
