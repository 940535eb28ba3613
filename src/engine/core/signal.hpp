#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

// A typed callback list. Subscribing and unsubscribing replace the list as a
// whole, so a raise that is under way always sees the complete list it began with.
template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id subscribe(Callback callback) {
    auto next = std::make_shared<List>(*list_);
    next->push_back({++lastId_, std::move(callback)});
    list_ = std::move(next);
    return lastId_;
  }
  void unsubscribe(Id id) {
    auto next = std::make_shared<List>();
    for (const auto& e : *list_) {
      if (e.id != id) next->push_back(e);
    }
    list_ = std::move(next);
  }
  void clear() { list_ = std::make_shared<List>(); }
  std::size_t size() const { return list_->size(); }

  void raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = list_;
    for (const auto& e : *snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    Id id;
    Callback callback;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_ = std::make_shared<List>();
  Id lastId_ = 0;
};

}  // namespace fw
