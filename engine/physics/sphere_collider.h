// SphereCollider: a ball of `radius` around the collider's centre. The radius scales with the
// largest axis of the object's scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    explicit SphereCollider(float r) : Collider(Shape::Sphere), radius(r) {}
    float radius = 0.5f;
};

}  // namespace engine
