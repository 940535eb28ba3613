#pragma once

#include <memory>
#include <string>

namespace fw {
class AudioClip;
}  // namespace fw

namespace fareway::bus_sounds {

// The bus's own sounds, synthesised sample by sample: mono at the clips'
// default rate. The loops are whole cycles of everything in them, so they
// repeat without a seam.

// A diesel at idle, sixty firings a second; the car's sounds raise its pitch.
std::unique_ptr<fw::AudioClip> engineLoop(const std::string& name);
// Tyres scrubbing the road in a hard turn.
std::unique_ptr<fw::AudioClip> tyreScrub(const std::string& name);
// The air brakes letting go once the bus has stopped.
std::unique_ptr<fw::AudioClip> brakeHiss(const std::string& name);
// The pneumatic door: the valve, the air, the leaves moving and their stop.
std::unique_ptr<fw::AudioClip> doorOpen(const std::string& name);
// The same door shutting: the leaves rumble back and thud into their seal, the air lets go.
std::unique_ptr<fw::AudioClip> doorClose(const std::string& name);

}  // namespace fareway::bus_sounds
