// BoxCollider: a box of full `size` around the collider's centre, turned with its object and scaled
// with it. Fences, walls and tree trunks are usually boxes.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(Vec3 s) : Collider(Shape::Box), size(s) {}
    Vec3 size{1.f};
};

}  // namespace engine
