// ReduceAnimationSpeed: sets the playback speed of the scenery clip "Take 001" on its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ClipPlayer;
}

namespace game {

class ReduceAnimationSpeed : public engine::Component {
  public:
    engine::Ref<engine::ClipPlayer> anim_;
    float animationSpeed_ = 1.f;

    static constexpr char kClip[] = "Take 001";

    void start() override;
};

}  // namespace game
