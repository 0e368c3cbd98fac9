/*
 * Builds a state machine description and turns it into a form that can be played by index. The add
 * functions append to plain vectors and clear finalized_; they store transition targets, clips and
 * parameters as names, so these may be added after the things that name them. finalize then checks
 * parameters, clips and layers in that order, fills in indices, lengths and event numbers, and
 * throws at the first problem. References returned by the add functions point into those vectors
 * and are dependable just until another element is added to the same vector.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>
#include <unordered_set>

#include "engine/animation/animation_asset_error.h"

namespace engine {

namespace {

// Builds the field path for errors; nested calls give paths such as
// "layers[0].states[2].transitions[1]".
std::string indexed(const std::string& field, size_t i) {
    return field + "[" + std::to_string(i) + "]";
}

[[noreturn]] void fail(std::string_view file, const std::string& field, const std::string& problem) {
    throw AnimationAssetError(std::string(file), field, problem);
}

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Duplicate names are accepted here and rejected in finalize. Clearing finalized_ makes
// Animator::setController refuse the controller until finalize has run again.
AnimatorController& AnimatorController::addFloat(std::string parameter, float defaultValue) {
    parameters.push_back({std::move(parameter), AnimatorParameterType::Float, defaultValue, false});
    finalized_ = false;
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string parameter, bool defaultValue) {
    parameters.push_back({std::move(parameter), AnimatorParameterType::Bool, 0.f, defaultValue});
    finalized_ = false;
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string parameter) {
    parameters.push_back({std::move(parameter), AnimatorParameterType::Trigger, 0.f, false});
    finalized_ = false;
    return *this;
}

// Backs the state, transition and default-state calls, and so clears finalized_ for them. Skipped
// layers are created too: asking for layer 2 of an empty controller makes "Base", "Layer 1" and
// "Layer 2", and finalize rejects any of them left without states. A negative index means layer 0.
AnimatorLayer& AnimatorController::layerAt(int layer) {
    finalized_ = false;
    const size_t want = static_cast<size_t>(std::max(layer, 0)) + 1;
    while (layers.size() < want) {
        layers.emplace_back();
        if (layers.size() > 1) layers.back().name = "Layer " + std::to_string(layers.size() - 1);
    }
    return layers[static_cast<size_t>(std::max(layer, 0))];
}

AnimatorState& AnimatorController::stateNamed(std::string_view state, int layer) {
    AnimatorLayer& l = layerAt(layer);
    for (AnimatorState& s : l.states)
        if (s.name == state) return s;
    // Building code names states it has not added yet only by mistake; add it so finalize can
    // report the gap by name rather than crash here.
    l.states.push_back({});
    l.states.back().name = std::string(state);
    return l.states.back();
}

// Add a state before any transition that leaves it: addTransition creates a missing source state
// itself, and adding the name again makes a duplicate that finalize rejects. A length of 0 is
// allowed and is filled in by finalize.
AnimatorState& AnimatorController::addState(std::string state, float length, bool loop, int layer) {
    AnimatorLayer& l = layerAt(layer);
    l.states.push_back({});
    AnimatorState& s = l.states.back();
    s.name = std::move(state);
    s.length = length;
    s.loop = loop;
    return s;
}

// The target stays a name until finalize, so it may be a state added later. Use the returned
// reference for further fields, such as canTransitionToSelf, before the same state gains another
// transition.
AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string to,
                                                      std::vector<AnimatorCondition> conditions, int layer) {
    AnimatorState& s = stateNamed(from, layer);
    s.transitions.push_back({});
    AnimatorTransition& t = s.transitions.back();
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

// exitTime is counted in passes of the source state: 1 is its end, 2 the end of a second pass.
// Without conditions the transition fires on time alone; with them, both must hold.
AnimatorTransition& AnimatorController::addExitTransition(std::string_view from, std::string to,
                                                          float exitTime,
                                                          std::vector<AnimatorCondition> conditions,
                                                          int layer) {
    AnimatorTransition& t = addTransition(from, std::move(to), std::move(conditions), layer);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string to,
                                                              std::vector<AnimatorCondition> conditions,
                                                              int layer) {
    AnimatorLayer& l = layerAt(layer);
    l.anyState.push_back({});
    AnimatorTransition& t = l.anyState.back();
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

TransformClip& AnimatorController::addClip(std::string clip) {
    finalized_ = false;
    clips.emplace_back();
    clips.back().name = std::move(clip);
    return clips.back();
}

void AnimatorController::setDefaultState(std::string state, int layer) {
    layerAt(layer).defaultState = std::move(state);
}

int AnimatorController::findParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// The layer is checked here, so callers may pass any number; Animator::play relies on a result of
// 0 or more meaning that the layer exists.
int AnimatorController::findState(std::string_view state, int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Clips come before layers because states take their length and events from them, and a layer's
// transitions are resolved after its state names have been checked. Running it again on an
// unchanged controller gives the same indices and doesn't copy clip events twice.
void AnimatorController::finalize(std::string_view file) {
    // Parameters: named, unique.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = indexed("parameters", i);
        if (parameters[i].name.empty()) fail(file, at + ".name", "is empty");
        if (!seen.insert(parameters[i].name).second)
            fail(file, at + ".name", "\"" + parameters[i].name + "\" is declared twice");
        if (!std::isfinite(parameters[i].defaultFloat)) fail(file, at + ".default", "is not a finite number");
    }

    seen.clear();
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string at = indexed("clips", i);
        if (clips[i].name.empty()) fail(file, at + ".name", "is empty");
        if (!seen.insert(clips[i].name).second)
            fail(file, at + ".name", "\"" + clips[i].name + "\" is declared twice");
        clips[i].finalize(file, at);
    }

    if (layers.empty()) fail(file, "layers", "needs at least one layer");

    auto resolveTransition = [&](AnimatorTransition& t, const AnimatorLayer& layer, const std::string& at) {
        t.target = -1;
        for (size_t s = 0; s < layer.states.size(); ++s)
            if (layer.states[s].name == t.to) t.target = static_cast<int>(s);
        if (t.to.empty()) fail(file, at + ".to", "is empty");
        if (t.target < 0) fail(file, at + ".to", "no state \"" + t.to + "\" in this layer");
        if (!std::isfinite(t.exitTime) || t.exitTime < 0.f)
            fail(file, at + ".exitTime", "must be a normalised time of 0 or more");
        if (!std::isfinite(t.duration) || t.duration < 0.f) fail(file, at + ".duration", "must be 0 or more");
        if (t.conditions.empty() && !t.hasExitTime)
            fail(file, at, "needs a condition or an exit time (it would fire every frame)");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            AnimatorCondition& cond = t.conditions[c];
            const std::string cat = indexed(at + ".conditions", c);
            cond.parameterIndex = findParameter(cond.parameter);
            if (cond.parameterIndex < 0)
                fail(file, cat + ".parameter", "no parameter \"" + cond.parameter + "\"");
            const AnimatorParameterType type = parameters[static_cast<size_t>(cond.parameterIndex)].type;
            // Greater and Less need a float, IsTrue a bool or trigger, IsFalse a bool, so testing
            // that a trigger is unset is rejected. Animator::conditionsHold depends on this, as it
            // picks the value to read from the mode alone.
            const bool fits = (cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less)
                                  ? type == AnimatorParameterType::Float
                              : cond.mode == ConditionMode::IsTrue ? type != AnimatorParameterType::Float
                                                                   : type == AnimatorParameterType::Bool;
            if (!fits)
                fail(file, cat + ".mode",
                     std::string("does not apply to the ") + typeName(type) + " parameter \"" +
                         cond.parameter + "\"");
            if (!std::isfinite(cond.threshold)) fail(file, cat + ".threshold", "is not a finite number");
        }
    };

    // Events are numbered across all layers: states with 2 and 1 events get 0, 1 and 2, and the
    // count of 3 is the size Animator gives its cache.
    eventCount_ = 0;
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorLayer& layer = layers[li];
        const std::string lat = indexed("layers", li);
        if (layer.states.empty()) fail(file, lat + ".states", "needs at least one state");
        // Cleared for each layer, so two layers may use the same state name.
        seen.clear();
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& s = layer.states[si];
            const std::string sat = indexed(lat + ".states", si);
            if (s.name.empty()) fail(file, sat + ".name", "is empty");
            if (!seen.insert(s.name).second)
                fail(file, sat + ".name", "\"" + s.name + "\" is declared twice");
            if (!std::isfinite(s.speed) || s.speed < 0.f) fail(file, sat + ".speed", "must be 0 or more");
            if (!std::isfinite(s.length) || s.length < 0.f)
                fail(file, sat + ".length", "must be 0 seconds or more");
            s.clipIndex = -1;
            if (!s.clip.empty()) {
                for (size_t c = 0; c < clips.size(); ++c)
                    if (clips[c].name == s.clip) s.clipIndex = static_cast<int>(c);
                if (s.clipIndex < 0) fail(file, sat + ".clip", "no clip \"" + s.clip + "\"");
            }
            // Zero means unset: a state bound to a 4 second clip becomes 4 seconds long, one
            // without a clip 1 second. The result is stored, so a later finalize keeps it even if
            // the clip has changed.
            if (s.length == 0.f)
                s.length = s.clipIndex >= 0 ? clips[static_cast<size_t>(s.clipIndex)].length : 1.f;
            // From here on the length is positive, which Animator needs because it divides by it.
            if (s.length <= 0.f) s.length = 1.f;  // a clip without keys: treat as a one-second pose
            for (size_t e = 0; e < s.events.size(); ++e) {
                const std::string eat = indexed(sat + ".events", e);
                if (!std::isfinite(s.events[e].normalizedTime) || s.events[e].normalizedTime < 0.f)
                    fail(file, eat + ".time", "must be a normalised time of 0 or more");
                // Just the dot is checked; whether the operation exists is found out when the
                // event first fires.
                if (s.events[e].operation.find('.') == std::string::npos)
                    fail(file, eat + ".operation", "must name an operation as \"Type.operation\"");
            }
            // A bound clip's events become state events at the matching normalised times.
            if (s.clipIndex >= 0) {
                // Clip times are in seconds: in a 4 second state, an event at 1 is stored at 0.25.
                for (const ClipEvent& ce : clips[static_cast<size_t>(s.clipIndex)].events) {
                    bool already = false;
                    // Exact comparison works because the same division gave the stored value, so a
                    // repeated finalize finds its own copies. Two identical clip events also
                    // become one.
                    for (const StateEvent& se : s.events)
                        if (se.operation == ce.operation && se.normalizedTime == ce.time / s.length)
                            already = true;
                    if (!already) s.events.push_back({ce.time / s.length, ce.operation});
                }
            }
            for (StateEvent& e : s.events)
                e.index = static_cast<int>(eventCount_++);
        }
        // Without a named default the first state is used, which exists because empty layers were
        // rejected above.
        layer.defaultIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = -1;
            for (size_t si = 0; si < layer.states.size(); ++si)
                if (layer.states[si].name == layer.defaultState) layer.defaultIndex = static_cast<int>(si);
            if (layer.defaultIndex < 0)
                fail(file, lat + ".default", "no state \"" + layer.defaultState + "\"");
        }
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& s = layer.states[si];
            for (size_t t = 0; t < s.transitions.size(); ++t)
                resolveTransition(s.transitions[t], layer,
                                  indexed(indexed(lat + ".states", si) + ".transitions", t));
        }
        for (size_t t = 0; t < layer.anyState.size(); ++t)
            resolveTransition(layer.anyState[t], layer, indexed(lat + ".anyState", t));
    }
    // Set last, so a first run that throws leaves the controller unfinalized.
    finalized_ = true;
}

}  // namespace engine
