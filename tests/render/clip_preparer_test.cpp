#include "platform/clip_preparer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace fw::test {
namespace {

// Clips handed over are made on the preparer's thread, each once, even when
// a play asks for one at the same time; clips already made are passed over.
TEST(ClipPreparer, MakesEachClipOnceOffTheCallersThread) {
  std::atomic<int> made = 0;
  std::atomic<int> offThread = 0;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (int i = 0; i < 4; ++i) {
    clips.push_back(std::make_unique<AudioClip>("clip", 1000, 1000, [&] {
      ++made;
      if (std::this_thread::get_id() != caller) ++offThread;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return std::vector<float>(1000, 0.25f);
    }));
  }
  AudioClip ready("ready", std::vector<float>(10, 0.5f));
  ClipPreparer preparer;
  preparer.prepare(ready.sharedSamples());
  for (const auto& c : clips) preparer.prepare(c->sharedSamples());
  EXPECT_EQ(clips.back()->samples().size(), 1000u) << "a play that comes first works it out itself";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (preparer.waiting() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(preparer.waiting(), 0u);
  EXPECT_EQ(made.load(), 4);
  EXPECT_GE(offThread.load(), 3);
  for (const auto& c : clips) EXPECT_TRUE(c->samplesMade());
}

// Going away with clips still waiting ends after the one in hand; the rest
// are made on first use, and outlive their clips' handles being dropped.
TEST(ClipPreparer, StopsWithoutMakingWhatIsStillWaiting) {
  std::atomic<int> made = 0;
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (int i = 0; i < 50; ++i) {
    clips.push_back(std::make_unique<AudioClip>("clip", 10, 1000, [&] {
      ++made;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return std::vector<float>(10, 0.0f);
    }));
  }
  {
    ClipPreparer preparer;
    for (const auto& c : clips) preparer.prepare(c->sharedSamples());
    clips.clear();
  }
  EXPECT_LT(made.load(), 5);
}

}  // namespace
}  // namespace fw::test
