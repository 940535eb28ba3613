#pragma once

namespace fw {

class CarController;
class Runtime;

// The first car controller on an object active in hierarchy, in scene order
// across the loaded scenes; null when there is none.
CarController* firstCarController(Runtime& runtime);

}  // namespace fw
