#include "sdk/common/delivery_queue.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.hpp"
#include "sdk/common/delivery_pacing.hpp"

namespace fw::sdk {

namespace {
// Frame times add up in floating point; a latency of 0.5 s at 60 frames a
// second must not slip by a frame because 30 steps sum to 0.4999999.
constexpr double kDueSlack = 1e-9;
}  // namespace

DeliveryQueue::DeliveryQueue(Runtime& runtime, std::string name) : state_(std::make_shared<State>()) {
  state_->runtime = &runtime;
  state_->name = std::move(name);
}

DeliveryQueue::~DeliveryQueue() {
  state_->closed = true;
  state_->items.clear();
}

double DeliveryQueue::now() const { return state_->runtime->time().realtimeSinceStartup(); }

DeliveryQueue::Ticket DeliveryQueue::schedule(double latencySeconds, std::function<void()> work) {
  const Ticket ticket = ++state_->lastTicket;
  state_->items.push_back({ticket, now() + std::max(latencySeconds, 0.0), std::move(work)});
  postPump(state_);
  return ticket;
}

bool DeliveryQueue::cancel(Ticket ticket) {
  return std::erase_if(state_->items, [&](const Item& i) { return i.ticket == ticket; }) > 0;
}

std::size_t DeliveryQueue::pending() const { return state_->items.size(); }

void DeliveryQueue::postPump(const std::shared_ptr<State>& state) {
  if (state->pumpPosted || state->closed) return;
  state->pumpPosted = true;
  state->runtime->post([weak = std::weak_ptr<State>(state)] { pump(weak); });
}

void DeliveryQueue::pump(const std::weak_ptr<State>& weak) {
  // Held for the whole pump: the work may destroy the queue that owns it.
  const std::shared_ptr<State> state = weak.lock();
  if (state == nullptr) return;
  state->pumpPosted = false;
  const double now = state->runtime->time().realtimeSinceStartup();
  const Ticket scheduledBefore = state->lastTicket;

  DeliveryPacing* pacing = state->runtime->module<DeliveryPacing>();
  std::vector<std::pair<double, Ticket>> due;
  for (const Item& item : state->items) {
    if (item.ticket > scheduledBefore) continue;
    bool ready = item.due <= now + kDueSlack;
    if (pacing != nullptr) ready = pacing->release(state->name, item.ticket, ready);
    if (ready) due.emplace_back(item.due, item.ticket);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, ticket] : due) {
    // Earlier work may have cancelled this one, or closed the queue.
    auto it = std::find_if(state->items.begin(), state->items.end(),
                           [t = ticket](const Item& i) { return i.ticket == t; });
    if (it == state->items.end()) continue;
    std::function<void()> work = std::move(it->work);
    state->items.erase(it);
    if (pacing != nullptr) pacing->delivered(state->name, ticket);
    work();
  }
  if (!state->items.empty()) postPump(state);
}

}  // namespace fw::sdk
