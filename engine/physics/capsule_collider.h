// CapsuleCollider: a cylinder with hemispherical ends, `height` long end to end (at least twice the
// radius) along one of the object's local axes. The usual shape for creatures.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    enum Axis : int { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(float r, float h, Axis axis = Y)
        : Collider(Shape::Capsule), radius(r), height(h), direction(axis) {}
    float radius = 0.5f;
    float height = 2.f;
    Axis direction = Y;
};

}  // namespace engine
