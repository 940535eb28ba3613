/*
 * Checks when and in what order a queue runs delayed work that is driven by the runtime's frames.
 * A test schedules closures that append to a shared list, steps frames and compares the list. Work
 * never runs inside schedule(), is measured in real seconds, and can be dropped by cancelling its
 * ticket or destroying the queue.
 */
#include "sdk/common/delivery_queue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace fw::sdk {
namespace {

class DeliveryQueueTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void frames(int count) {
    for (int i = 0; i < count; ++i) runtime.frame(kFrame);
  }

  Runtime runtime;
  // Declared after the runtime it refers to, so it is destroyed first. Held by pointer so that a
  // test can end its life early.
  std::unique_ptr<DeliveryQueue> queue = std::make_unique<DeliveryQueue>(runtime);
  std::vector<std::string> ran;
};

TEST_F(DeliveryQueueTest, WorkRunsOnTheNextFrameNeverInsideTheCall) {
  queue->schedule(0.0, [&] { ran.push_back("a"); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue->pending(), 1u);
  frames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
  EXPECT_EQ(queue->pending(), 0u);
}

TEST_F(DeliveryQueueTest, WorkRunsBeforeTheFramesScripts) {
  // Posted work runs at the start of the frame: between frames, as far as
  // every script is concerned.
  frames(3);
  // Work that ran at the end of the current frame would see this number unchanged; it must see the
  // next one.
  const auto frameAtSchedule = runtime.time().frameCount();
  std::uint64_t frameSeen = 0;
  queue->schedule(0.0, [&] { frameSeen = runtime.time().frameCount(); });
  frames(1);
  EXPECT_EQ(frameSeen, frameAtSchedule + 1);
}

TEST_F(DeliveryQueueTest, LatencyIsRealTimeAndATimeScaleOfZeroDoesNotHoldItBack) {
  runtime.time().setTimeScale(0.0);
  queue->schedule(0.5, [&] { ran.push_back("late"); });
  frames(29);
  EXPECT_TRUE(ran.empty()) << "0.483 s have passed";
  frames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"late"}) << "30 frames of 1/60 s make 0.5 s";
}

TEST_F(DeliveryQueueTest, DueWorkRunsByDueTimeThenInOrderOfScheduling) {
  queue->schedule(0.2, [&] { ran.push_back("b"); });
  queue->schedule(0.1, [&] { ran.push_back("a"); });
  queue->schedule(0.2, [&] { ran.push_back("c"); });
  // One long frame makes all three due together, so only the queue's own ordering decides. The two
  // at 0.2 s keep the order in which they were scheduled.
  runtime.frame(0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DeliveryQueueTest, WorkScheduledByWorkWaitsForTheNextFrame) {
  queue->schedule(0.0, [&] {
    ran.push_back("first");
    // Due at once, but held for the next frame, so work that reschedules itself cannot trap the
    // queue in an endless frame.
    queue->schedule(0.0, [&] { ran.push_back("second"); });
  });
  frames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DeliveryQueueTest, CancelledWorkNeverRuns) {
  const auto ticket = queue->schedule(0.1, [&] { ran.push_back("cancelled"); });
  queue->schedule(0.1, [&] { ran.push_back("kept"); });
  EXPECT_TRUE(queue->cancel(ticket));
  // The ticket is already spent, so a second cancel finds nothing and says so.
  EXPECT_FALSE(queue->cancel(ticket));
  frames(10);
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(DeliveryQueueTest, WorkCanCancelWorkDueInTheSameFrame) {
  // Declared ahead of the first closure, which captures it by reference and reads the ticket
  // stored further down.
  DeliveryQueue::Ticket second = 0;
  queue->schedule(0.0, [&] {
    ran.push_back("first");
    queue->cancel(second);
  });
  second = queue->schedule(0.0, [&] { ran.push_back("second"); });
  frames(2);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(DeliveryQueueTest, AQueueThatIsGoneDropsItsWork) {
  queue->schedule(0.0, [&] { ran.push_back("dropped"); });
  queue.reset();
  frames(3);
  EXPECT_TRUE(ran.empty());
}

TEST_F(DeliveryQueueTest, WorkMayDestroyTheQueueThatRunsIt) {
  queue->schedule(0.0, [&] {
    ran.push_back("first");
    // The closure destroys the queue that is calling it, so the queue must not touch its own
    // members after the call returns. The second item was due in the same frame and is dropped.
    queue.reset();
  });
  queue->schedule(0.0, [&] { ran.push_back("second"); });
  frames(3);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace fw::sdk
