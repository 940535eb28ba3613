/*
 * Runs configured call lists when the component is enabled or disabled, and offers banner
 * operations that take no arguments and are registered by name. Each operation first records its
 * call through countCall and ends with a log line carrying its own name. In between, the
 * bottom-left pair passes a fixed slot number to the ad facade; the other six do nothing more.
 */
#include "game/ads/ad_event_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "game/ads/ads_controller.hpp"

namespace fareway {

void AdEventController::reflect(fw::Reflection& r) {
  r.field("onEnable", onEnable);
  r.field("onDisable", onDisable);
  // The registered name is a separate string: renaming the method in C++ does not change it.
  r.operation("Show_MrectBanner_BottomLeft", &AdEventController::Show_MrectBanner_BottomLeft);
  r.operation("Hide_MrectBanner_BottomLeft", &AdEventController::Hide_MrectBanner_BottomLeft);
  r.operation("Show_SimpleBanner_Top", &AdEventController::Show_SimpleBanner_Top);
  r.operation("Show_SimpleBanner_TopRight", &AdEventController::Show_SimpleBanner_TopRight);
  r.operation("Show_SimpleBanner_TopLeft", &AdEventController::Show_SimpleBanner_TopLeft);
  r.operation("Hide_SimpleBanner_Top", &AdEventController::Hide_SimpleBanner_Top);
  r.operation("Hide_SimpleBanner_TopRight", &AdEventController::Hide_SimpleBanner_TopRight);
  r.operation("Hide_SimpleBanner_TopLeft", &AdEventController::Hide_SimpleBanner_TopLeft);
}

void AdEventController::OnEnable() {
  if (!onEnable.empty()) onEnable.invoke(log());
}

void AdEventController::OnDisable() {
  if (!onDisable.empty()) onDisable.invoke(log());
}

void AdEventController::Show_MrectBanner_BottomLeft() {
  countCall(__func__);
  // The facade is looked up at call time. Without one the request is skipped, yet the call is
  // still counted and logged, so the log line alone does not prove that a banner was asked for.
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowBanner_Admob(kMrectBottomLeftSlot);
  log().info("Show_MrectBanner_BottomLeft");
}

void AdEventController::Hide_MrectBanner_BottomLeft() {
  countCall(__func__);
  if (AdsController* ads = AdsController::Instance.get()) ads->HideBanner_Admob(kMrectBottomLeftSlot);
  log().info("Hide_MrectBanner_BottomLeft");
}

void AdEventController::Show_SimpleBanner_Top() {
  countCall(__func__);
  log().info("Show_SimpleBanner_Top");
}
void AdEventController::Show_SimpleBanner_TopRight() {
  countCall(__func__);
  log().info("Show_SimpleBanner_TopRight");
}
void AdEventController::Show_SimpleBanner_TopLeft() {
  countCall(__func__);
  log().info("Show_SimpleBanner_TopLeft");
}
void AdEventController::Hide_SimpleBanner_Top() {
  countCall(__func__);
  log().info("Hide_SimpleBanner_Top");
}
void AdEventController::Hide_SimpleBanner_TopRight() {
  countCall(__func__);
  log().info("Hide_SimpleBanner_TopRight");
}
void AdEventController::Hide_SimpleBanner_TopLeft() {
  countCall(__func__);
  log().info("Hide_SimpleBanner_TopLeft");
}

}  // namespace fareway
