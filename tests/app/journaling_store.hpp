#pragma once

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/store/preference_store.hpp"

namespace fareway::test {

// Wraps the game's store and writes a side log to a file descriptor: before
// each commit "try k=v k=v", after it returned "done". A test that kills the
// game learns from it which writes the game was told are stored.
class JournalingStore final : public fw::PreferenceStore {
 public:
  JournalingStore(std::unique_ptr<fw::PreferenceStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}

  int getInt(std::string_view key, int defaultValue) const override {
    return inner_->getInt(key, defaultValue);
  }
  bool hasKey(std::string_view key) const override { return inner_->hasKey(key); }
  void setInt(std::string_view key, int value) override {
    if (inBatch() && !batch_) batch_.emplace(*inner_);
    group_ += " " + std::string(key) + "=" + std::to_string(value);
    if (!inBatch()) say("try" + group_);
    inner_->setInt(key, value);
    if (!inBatch()) finish();
  }
  void deleteKey(std::string_view key) override {
    if (inBatch() && !batch_) batch_.emplace(*inner_);
    group_ += " " + std::string(key) + "=absent";
    if (!inBatch()) say("try" + group_);
    inner_->deleteKey(key);
    if (!inBatch()) finish();
  }
  void save() override { inner_->save(); }
  std::vector<std::pair<std::string, int>> entries() const override { return inner_->entries(); }

 protected:
  void endBatch() override {
    if (!batch_) return;
    say("try" + group_);
    batch_.reset();
    finish();
  }

 private:
  void finish() {
    say("done");
    group_.clear();
  }
  void say(const std::string& line) const {
    const std::string text = line + "\n";
    if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(3);
  }

  std::unique_ptr<fw::PreferenceStore> inner_;
  int fd_;
  std::optional<Batch> batch_;
  std::string group_;
};

}  // namespace fareway::test
