#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/ui/call_list.hpp"

namespace fareway {

// Fires its configured calls when its object is enabled or disabled, and
// offers banner hooks for on-screen controls. Only the medium rectangle at
// the bottom left is wired to the ad facade; the other hooks only log.
class AdEventController : public fw::Behaviour {
  FW_COMPONENT(AdEventController)
 public:
  fw::CallList onEnable;
  fw::CallList onDisable;

  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void OnEnable() override;
  void OnDisable() override;

  void Show_MrectBanner_BottomLeft();
  void Hide_MrectBanner_BottomLeft();
  void Show_SimpleBanner_Top();
  void Show_SimpleBanner_TopRight();
  void Show_SimpleBanner_TopLeft();
  void Hide_SimpleBanner_Top();
  void Hide_SimpleBanner_TopRight();
  void Hide_SimpleBanner_TopLeft();

  // The facade's banner slot of the medium rectangle at the bottom left.
  static constexpr int kMrectBottomLeftSlot = 2;
};

}  // namespace fareway
