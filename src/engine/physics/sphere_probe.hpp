#pragma once

#include <LinearMath/btVector3.h>

class btCollisionWorld;

namespace fw {

// Whether a ball of that radius about centre touches or overlaps any object
// whose group is in mask (a query's filter, as ClosestRay takes it); objects
// whose user index 2 is skipBody are left out, 0 leaves nothing out.
// Boxes, spheres, capsules and compounds of them count from inside too; a
// triangle mesh is met only near its surface.
bool sphereTouches(btCollisionWorld& world, const btVector3& centre, btScalar radius, int group, int mask,
                   int skipBody);

}  // namespace fw
