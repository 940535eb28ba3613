/*
 * Searches the live scenes root by root and returns at the first car found, without looking at the
 * rest.
 */
#include "vehicle/car_lookup.hpp"

#include "engine/core/runtime.hpp"
#include "vehicle/car_controller.hpp"

namespace fw {

CarController* firstCarController(Runtime& runtime) {
  for (Scene* scene : runtime.liveScenes()) {
    for (const auto& root : scene->roots()) {
      if (auto* car = root->getComponentInChildren<CarController>()) return car;
    }
  }
  return nullptr;
}

}  // namespace fw
