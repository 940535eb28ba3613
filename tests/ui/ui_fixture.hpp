#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw::test {

// A script with one operation of each shape a control can call; it writes
// down every call it gets.
class Recorder : public Behaviour {
  FW_COMPONENT(Recorder)

 public:
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping"); }
  void Say(std::string text) { calls.push_back("Say:" + text); }
  void Volume(float v) { calls.push_back("Volume:" + std::to_string(v)); }

  void reflect(Reflection& r) override {
    r.operation("Ping", &Recorder::Ping);
    r.operation("Say", &Recorder::Say);
    r.operation("Volume", &Recorder::Volume);
  }
};

// A live runtime with the UI module on a screen of the reference size; trees
// put in with add() land in the persistent scene and wake at once.
class UiFixture : public ::testing::Test {
 public:
  UiFixture() : ui(runtime.addModule<UiModule>(runtime)) {}

  GameObject& add(std::unique_ptr<GameObject> tree) { return runtime.instantiate(std::move(tree)); }

  // A root object with a canvas of that sort order.
  GameObject& canvas(const std::string& name, int sortOrder = 0) {
    auto root = std::make_unique<GameObject>(name);
    root->addComponent<Canvas>().sortOrder = sortOrder;
    return add(std::move(root));
  }

  // A button of that size (reference pixels) with its top left at pos, whose
  // click records its own name on the recorder.
  Button& button(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& o = parent.createChild(name);
    o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), size, pos);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    b.onClick.add(*recorder, "Say", name);
    return b;
  }

  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
  }

  Runtime runtime;
  UiModule& ui;
  Recorder* recorder = &add(std::make_unique<GameObject>("Recorder")).addComponent<Recorder>();
};

}  // namespace fw::test
