// BloodPool: a few blood clouds built once from the blood template and sprayed in turn, so bites
// and meals in the middle of play allocate nothing after the first ones. Each cloud is shown for
// 3 s after its burst and then returns to the pool, inactive (PooledCloud).
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace game {

class BloodPool {
  public:
    // Bursts the next cloud at a pose, attached to `attachTo` when given (it then follows it).
    void spray(const engine::Prefab& blood, engine::Vec3 position, engine::Quat rotation,
               engine::Object* attachTo = nullptr);

  private:
    std::array<engine::ObjectRef, 4> clouds_{};
    size_t next_ = 0;
};

}  // namespace game
