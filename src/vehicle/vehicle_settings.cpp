/*
 * Looks the settings up by type among the runtime's modules at each call.
 */
#include "vehicle/vehicle_settings.hpp"

#include "engine/core/runtime.hpp"

namespace fw {

VehicleSettings* VehicleSettings::of(Runtime& runtime) { return runtime.module<VehicleSettings>(); }

}  // namespace fw
