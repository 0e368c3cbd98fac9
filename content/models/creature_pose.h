// CreaturePose: moves a creature model's parts from its animator each frame.
//
// The animator's current state name picks the motion ("Walk", "Run", "Swim", "Bite", "Attack",
// "Death", anything else is idle) and its normalised time drives the cycle, so the model follows
// the state machine exactly, paused when the game is paused. Without an animator the creature
// idles on game time.
//
// A pose is a function of the motion and the time alone, so it is only written when one of them
// changed, and creatures the cameras barely see are posed less often: within kNearDistance of a
// camera that can see them, every frame; farther, every 2nd or (past kFarDistance) every 4th
// frame; outside every camera's view, every 8th (the views are looked at every other frame, so a
// change of rate comes at most a frame late). Which frames is decided by the frame count, so runs
// repeat exactly; with no camera at all every creature is posed every frame. Only drawing
// reads the parts' poses: nothing of the game's rules hangs below a model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class PathFollower;
}  // namespace engine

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
        Pulse,   // a jellyfish's bell: squeezes and widens once a cycle
        Fall,    // the whole model: a land creature falls on its side when it dies
        Shadow,  // its blob shadow, gone once it has fallen
    };
    enum class Motion { Idle, Walk, Swim, Bite, Attack, Death };
    // What a swimmer's legs do while it swims: held back along the body, kicked in turn (a diver's
    // flippers) or kicked together (a frog).
    enum class SwimLegs { Tuck, Flutter, Kick };

    // Swimmers undulate their body and tail; walkers swing their legs.
    bool swimmer = false;
    // Strength of the motion (small creatures move more, whales less).
    float amplitude = 1.f;
    SwimLegs swimLegs = SwimLegs::Tuck;
    // Degrees each link of the tail chain bends forward at the height of a bite or an attack: a
    // snake's reared neck straightens into its strike.
    float strike = 0.f;
    // A creature with a Fall joint lies on its side when dead, lifted this far (m) so its flank
    // rests on the ground, instead of turning its body belly up.
    float fallLift = 0.f;

    void addJoint(engine::Object& part, Role role, float order = 0.f);
    // The motion a state name stands for.
    static Motion motionFor(std::string_view stateName);

    Motion motion() const { return motion_; }
    float phase() const { return phase_; }
    // Frames between two poses, as decided on the last frame (1: every frame).
    int poseInterval() const { return interval_; }

    static constexpr float kNearDistance = 30.f;  // m
    static constexpr float kFarDistance = 60.f;   // m

    void start() override;
    void lateUpdate() override;

  private:
    struct Joint {
        engine::ObjectRef part;
        Role role;
        float order;
        engine::Vec3 restPosition;
        engine::Quat restRotation;
        engine::Vec3 restScale;
    };
    void apply(float phase, Motion motion, float t);
    // How many frames this creature may go between poses, from the cameras of this frame.
    int intervalFromCameras() const;

    std::vector<Joint> joints_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::PathFollower> follower_;  // the creature's, when it rides one
    bool searched_ = false;
    Motion motion_ = Motion::Idle;
    float phase_ = 0.f;
    const std::string* lastState_ = nullptr;
    Motion stateMotion_ = Motion::Idle;
    // What was last written, so an unchanged motion and time write nothing.
    bool posed_ = false;
    Motion posedMotion_ = Motion::Idle;
    float posedTime_ = 0.f;
    int interval_ = 1;
    uint32_t stagger_ = 0;  // spreads the creatures posed at a lower rate over the frames
    float extent_ = 5.f;    // m: how far a part may reach from the model's origin
    bool falls_ = false;    // it has a Fall joint: its body does not turn over by itself
};

}  // namespace content::models
