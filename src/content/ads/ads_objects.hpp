#pragma once

namespace fw {
class Scene;
}

namespace fareway {

struct AdUnitsConfig;

// Puts the advertising objects into a scene: the ad facade with its ad
// manager and loading-ad canvas, and the analytics objects (forwarder and
// start-up check). They keep themselves across scene loads; a copy built
// into a later scene removes itself. The unit configuration is read from
// the game's data file ads.json (a bad file throws AdUnitsFileError).
void addAdObjects(fw::Scene& scene);
void addAdObjects(fw::Scene& scene, const AdUnitsConfig& config);

}  // namespace fareway
