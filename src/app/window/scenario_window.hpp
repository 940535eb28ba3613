#pragma once

#include <memory>

#include "app/window/windowed_runner.hpp"
#include "automation/scenario_display.hpp"

namespace fareway {

// A scenario run in a real window (`--scenario FILE --window`): each frame
// at the scenario's fixed frame time, drawn and shown as fast as it can be.
class ScenarioWindow final : public scenario::ScenarioDisplay {
 public:
  explicit ScenarioWindow(std::unique_ptr<WindowedRunner> runner) : runner_(std::move(runner)) {}

  void frame(double seconds) override { runner_->fixedFrame(seconds); }
  int width() const override { return runner_->window().drawableWidth(); }
  int height() const override { return runner_->window().drawableHeight(); }
  void resize(int width, int height) override;
  bool screenshot(const std::filesystem::path& file) override {
    runner_->writePicture(file);
    return true;
  }

  WindowedRunner& runner() { return *runner_; }

 private:
  std::unique_ptr<WindowedRunner> runner_;
};

}  // namespace fareway
