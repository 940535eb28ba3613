// The sound device's work and the bus sounds' making.
//
// FeedBuffer: one channel's effect filling one device buffer (1024 stereo
// frames at 44.1 kHz, about 23 ms of sound) from the engine loop at a raised
// pitch. Counter: the share of the buffer's playing time that sixteen such
// channels take, the mixer's first allocation.
//
// SynthesiseBusSounds: making the engine loop, tyre scrub, brake hiss and door
// clips, as the gameplay scene's first build does once per run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "content/gameplay/bus_sounds.hpp"
#include "engine/media/audio_clip.hpp"
#include "platform/resampling_feed.hpp"

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kFrames = 1024;
constexpr int kChannels = 16;

void FeedBuffer(benchmark::State& state) {
  const auto engine = fareway::bus_sounds::engineLoop("EngineLoop");
  auto samples = std::make_shared<const std::vector<float>>(engine->samples());
  fw::ResamplingFeed feed(samples, engine->sampleRate(), kDeviceRate, 2, 1.7f, true);
  std::vector<std::int16_t> buffer(kFrames * 2);
  for (auto _ : state) {
    feed.fill(buffer.data(), static_cast<int>(buffer.size() * sizeof(std::int16_t)));
    benchmark::DoNotOptimize(buffer.data());
  }
  const double bufferSeconds = static_cast<double>(kFrames) / kDeviceRate;
  state.counters["share_of_buffer_16ch"] = benchmark::Counter(
      bufferSeconds / kChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FeedBuffer)->Unit(benchmark::kMicrosecond);

void SynthesiseBusSounds(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(fareway::bus_sounds::engineLoop("EngineLoop"));
    benchmark::DoNotOptimize(fareway::bus_sounds::tyreScrub("TyreScrub"));
    benchmark::DoNotOptimize(fareway::bus_sounds::brakeHiss("BrakeHiss"));
    benchmark::DoNotOptimize(fareway::bus_sounds::doorOpen("DoorOpen"));
  }
}
BENCHMARK(SynthesiseBusSounds)->Unit(benchmark::kMillisecond);

}  // namespace
