#pragma once

#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/sequence.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// The walk both passenger scripts share: along points to the last one, then
// onto Passenger_Point with the end animation, then the class's end sequence.
class PassengerWalker : public fw::Behaviour {
 public:
  // Metres within which a point counts as reached.
  static constexpr float kReachDistance = 0.2f;

  std::vector<fw::Ref<fw::GameObject>> points;  // the path, walked from points[0] to the last
  float speed = 1.5f;                           // metres per second of scaled time
  int counter = 0;                              // index in points of the current destination
  bool iswalk = false;                          // true while walking
  fw::Ref<fw::GameObject> destination;          // always points[counter]
  fw::Ref<fw::GameObject> Passenger_Point;      // the pose taken at the end

  void reflect(fw::Reflection& r) override;

  void Start() override;
  void Update() override;

  void pick();
  virtual fw::Sequence DisableCutScene() = 0;

 protected:
  // The animator state played on arriving ("Sit" or "Idle").
  virtual std::string_view arrivalState() const = 0;
  void playAnimation(std::string_view state);

 private:
  void walkStep();
  // The end test passed in the last walk step: an arrival starts one end
  // sequence, and only leaving the last point and coming back starts another.
  bool atLastPoint_ = false;
};

}  // namespace fareway
