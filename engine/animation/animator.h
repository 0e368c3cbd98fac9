// Animator: plays an AnimatorController on its object.
//
// Game code drives it through parameters (setTrigger, setBool, setFloat) and reads which state each
// layer is in (isInState("swim")); the renderer reads the current state and its normalised time to
// pose the model. A state bound to a transform clip moves the object (local position and rotation)
// while it plays. State events call registered operations ("Type.operation") on a component of the
// same object, once each time the state's time passes the event.
//
// The animator advances in update(), on scaled frame time (Time::deltaTime()) times its playback
// speed times the state's speed: first the time moves on and the events passed are fired, then the
// first transition that is due fires (at most one per layer per frame). A parameter set during a
// frame is therefore seen by the next update of the animator. Triggers stay set until a transition
// that tests them fires (or resetTrigger). A disabled animator (or one on an inactive object) is
// frozen: its state, time and parameters stay as they are until it is enabled again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

struct Operation;

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        setController(std::move(controller));
    }

    // Whether states bound to transform clips write the object's local pose.
    bool applyTransformClips = true;

    // Replaces the controller: parameters go back to their defaults and every layer to its default
    // state at time 0. The controller must be finalized.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Parameters to defaults, layers to their default states.
    void rebind();

    // --- Parameters. Unknown names, or a name of another type, leave the call without effect
    // (and read as false / 0). ---
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // --- States. ---
    bool isInState(std::string_view state, int layer = 0) const;
    // Name of the current state, empty without a controller.
    const std::string& currentStateName(int layer = 0) const;
    const AnimatorState* currentState(int layer = 0) const;
    // Time in the current state as a fraction of its length; it keeps growing past 1 (a looping
    // state at 2.25 is a quarter into its third pass).
    float normalizedTime(int layer = 0) const;
    // Seconds of state time since the state was entered (already scaled by the speeds).
    float stateTime(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Jumps to a state at once, at `normalizedTime`, without transitions; unknown names do nothing.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.f);

    // Playback speed of the whole animator (1 normal, 2 twice as fast; negative values count as 0).
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // Advances by `dt` seconds of frame time; update() calls this with Time::deltaTime().
    void advance(float dt);

    void update() override;

  private:
    struct LayerState {
        int state = 0;
        float time = 0.f;   // seconds in the state
        bool fresh = true;  // entered and not yet advanced: events at 0 are still due
    };
    struct ParamValue {
        float f = 0.f;
        bool b = false;  // bools and triggers
    };

    int paramIndex(std::string_view name, AnimatorParameterType type) const;
    void enter(LayerState& ls, int state, float time);
    void fireEvents(const AnimatorState& state, float fromNorm, float toNorm, bool includeStart);
    void callEvent(const StateEvent& event);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    const AnimatorTransition* dueTransition(const AnimatorLayer& layer, const LayerState& ls, float prevNorm,
                                            float norm, bool includeStart) const;
    void applyPose(const AnimatorState& state, float time);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    std::vector<const Operation*> eventOps_;  // resolved on first use
    std::vector<uint8_t> eventTried_;         // 0 not looked up, 1 looked up, 2 reported as failing
    float speed_ = 1.f;
    uint32_t generation_ = 0;  // bumped by setController/play so events can tell they were superseded
};

}  // namespace engine
