// CreaturePose: moves a creature model's parts from its animator each frame.
//
// The animator's current state name picks the motion ("Walk", "Run", "Swim", "Bite", "Attack",
// "Death", anything else is idle) and its normalised time drives the cycle, so the model follows
// the state machine exactly, paused when the game is paused. Without an animator the creature
// idles on game time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
}

namespace content::models {

class CreaturePose : public engine::Component {
  public:
    enum class Role {
        Body,
        Head,
        Jaw,
        LegFrontLeft,
        LegFrontRight,
        LegBackLeft,
        LegBackRight,
        ArmLeft,
        ArmRight,
        Tail,  // a chain: later tail parts swing more
        FinLeft,
        FinRight,
        Tentacle,
    };
    enum class Motion { Idle, Walk, Swim, Bite, Attack, Death };

    // Swimmers undulate their body and tail; walkers swing their legs.
    bool swimmer = false;
    // Strength of the motion (small creatures move more, whales less).
    float amplitude = 1.f;

    void addJoint(engine::Object& part, Role role, float order = 0.f);
    // The motion a state name stands for.
    static Motion motionFor(std::string_view stateName);

    Motion motion() const { return motion_; }
    float phase() const { return phase_; }

    void start() override;
    void lateUpdate() override;

  private:
    struct Joint {
        engine::ObjectRef part;
        Role role;
        float order;
        engine::Vec3 restPosition;
        engine::Quat restRotation;
    };
    void apply(float phase, Motion motion, float t);

    std::vector<Joint> joints_;
    engine::Ref<engine::Animator> animator_;
    bool searched_ = false;
    Motion motion_ = Motion::Idle;
    float phase_ = 0.f;
    const std::string* lastState_ = nullptr;
    Motion stateMotion_ = Motion::Idle;
};

}  // namespace content::models
