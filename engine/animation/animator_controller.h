// AnimatorController: the shared, read-only description of a state machine that Animator plays.
//
// A controller has named parameters (float, bool, trigger, each with a default), one or more layers
// of named states, and transitions between states. A state has a length in seconds, a speed, an
// optional loop flag, optional events at normalised times and an optional transform clip that it
// drives on the animated object. A transition fires when all its conditions hold and, if it has an
// exit time, once the state's normalised time has reached it; transitions listed under a layer's
// "any state" are tried first, from whichever state is current. Blending is not modelled: every
// transition is instant.
//
// Build one in C++ (addFloat/addState/addTransition..., then finalize) or load it from JSON:
//
//   {
//     "name": "Fish",
//     "parameters": [ {"name": "Run", "type": "trigger"},
//                     {"name": "Blend", "type": "float", "default": 0},
//                     {"name": "left", "type": "bool", "default": false} ],
//     "clips": [ {"name": "flyIn", "loop": false,
//                 "position": [ {"time": 0, "value": [0, 10, -20]}, {"time": 4, "value": [0, 2, -6]} ],
//                 "rotation": [ {"time": 0, "euler": [30, 0, 0]}, {"time": 4, "euler": [10, 0, 0]} ],
//                 "events":   [ {"time": 4, "operation": "CameraRig.arrived"} ] } ],
//     "layers": [ {
//       "name": "Base", "default": "swim",
//       "states": [
//         {"name": "swim", "length": 1.0, "loop": true, "speed": 1,
//          "events": [ {"time": 0.5, "operation": "Creature.rest"} ],
//          "transitions": [ {"to": "run", "conditions": [ {"parameter": "Run"} ]} ]},
//         {"name": "run", "length": 0.6,
//          "transitions": [ {"to": "swim", "exitTime": 1.0} ]},
//         {"name": "fly", "clip": "flyIn"} ],
//       "anyState": [ {"to": "swim", "conditions": [ {"parameter": "Blend", "mode": "greater",
//                                                     "threshold": 0.1} ]} ] } ]
//   }
//
// Times of state events are normalised (0.5 is half way through the state); times of clip keys and
// clip events are seconds. A state that plays a clip loops as the clip does unless it sets "loop".
// Condition modes: "greater" / "less" (float, with "threshold"), "true" / "false" (bool), and for a
// trigger no mode (or "set"). A state with a clip and no length takes the clip's length. Errors
// throw AnimationAssetError naming the file, the field and the problem.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/transform_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    bool defaultBool = false;  // bools only; triggers always start unset
};

enum class ConditionMode {
    Greater,  // float parameter > threshold
    Less,     // float parameter < threshold
    IsTrue,   // bool parameter is true, or trigger is set
    IsFalse,  // bool parameter is false
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0.f;
    int parameterIndex = -1;  // resolved by finalize

    static AnimatorCondition greater(std::string p, float t) {
        return {std::move(p), ConditionMode::Greater, t};
    }
    static AnimatorCondition less(std::string p, float t) { return {std::move(p), ConditionMode::Less, t}; }
    static AnimatorCondition isTrue(std::string p) { return {std::move(p), ConditionMode::IsTrue}; }
    static AnimatorCondition isFalse(std::string p) { return {std::move(p), ConditionMode::IsFalse}; }
    static AnimatorCondition trigger(std::string p) { return {std::move(p), ConditionMode::IsTrue}; }
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state
    float duration = 0.f;  // kept from the data; transitions are instant
    // For any-state transitions: whether it may fire while its target is already the current state
    // (restarting it). Off by default so a held bool does not restart a state every frame.
    bool canTransitionToSelf = false;
    int target = -1;  // resolved by finalize
};

// An operation called at a normalised time of a state, once per pass through that time.
struct StateEvent {
    float normalizedTime = 0.f;
    std::string operation;  // "Type.operation", on a component of the animated object
    int index = -1;         // place among all events of the controller, resolved by finalize
};

struct AnimatorState {
    std::string name;
    float length = 0.f;  // seconds; 0 with a clip means the clip's length, 0 without one means 1
    float speed = 1.f;
    bool loop = false;
    std::string clip;  // name of a transform clip of the controller, or empty
    std::vector<StateEvent> events;
    std::vector<AnimatorTransition> transitions;
    int clipIndex = -1;  // resolved by finalize
};

struct AnimatorLayer {
    std::string name = "Base";
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int defaultIndex = 0;  // resolved by finalize
};

class AnimatorController {
  public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<TransformClip> clips;

    // --- Building in C++ (then call finalize). States and transitions go to layer `layer`, which
    // is created on first use. ---
    AnimatorController& addFloat(std::string parameter, float defaultValue = 0.f);
    AnimatorController& addBool(std::string parameter, bool defaultValue = false);
    AnimatorController& addTrigger(std::string parameter);
    AnimatorState& addState(std::string state, float length = 1.f, bool loop = false, int layer = 0);
    AnimatorTransition& addTransition(std::string_view from, std::string to,
                                      std::vector<AnimatorCondition> conditions = {}, int layer = 0);
    AnimatorTransition& addExitTransition(std::string_view from, std::string to, float exitTime = 1.f,
                                          std::vector<AnimatorCondition> conditions = {}, int layer = 0);
    AnimatorTransition& addAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions,
                                              int layer = 0);
    TransformClip& addClip(std::string clip);
    void setDefaultState(std::string state, int layer = 0);

    // Checks everything and resolves names to indices; throws AnimationAssetError naming `file`.
    // A controller must be finalized before an Animator plays it.
    void finalize(std::string_view file);
    bool finalized() const { return finalized_; }

    // --- Loading. ---
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data,
                                                              std::string_view file);
    static std::shared_ptr<const AnimatorController> fromText(std::string_view text, std::string_view file);
    static std::shared_ptr<const AnimatorController> loadFile(const std::string& path);

    // --- Queries. ---
    int findParameter(std::string_view parameter) const;
    int findState(std::string_view state, int layer = 0) const;
    const TransformClip* clipOf(const AnimatorState& state) const {
        return state.clipIndex >= 0 ? &clips[static_cast<size_t>(state.clipIndex)] : nullptr;
    }
    // Total number of state events, which the Animator sizes its lookup cache by.
    size_t eventCount() const { return eventCount_; }

  private:
    AnimatorLayer& layerAt(int layer);
    AnimatorState& stateNamed(std::string_view state, int layer);
    bool finalized_ = false;
    size_t eventCount_ = 0;
};

// Loads a standalone transform clip (the "clips" entry format above) from JSON.
TransformClip transformClipFromJson(const nlohmann::json& data, std::string_view file,
                                    std::string_view field);

}  // namespace engine
