/*
 * Steps the layers of a controller through their states while game code steers them through
 * parameters. advance() moves a layer's time, fires the events passed, poses the object and then
 * takes a due transition. params_, layers_ and the event cache run parallel to the controller's
 * own lists, so setController and rebind rebuild them before they are indexed. Event calls can
 * re-enter this class through play, rebind or setController; these bump generation_, and the
 * running step compares it to learn that its references and times are out of date.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_event.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {

const std::string kNoState;

// The first time at or after `from` at which a point `at` (normalised) of a pass is reached: the
// point itself for a state that plays once, or the next k + at for a looping one.
float nextPass(float at, float from, bool loop, bool includeFrom) {
    if (!loop) return (at > from || (includeFrom && at == from)) ? at : INFINITY;
    // For at 0.25 and from 2.5, k is ceil(2.25) = 3 and the result is 3.25. The lower bound of 0
    // keeps a point beyond the first pass where it is: 1.5 seen from 0 gives 1.5, not 0.5.
    float k = std::max(0.f, std::ceil(from - at));
    float x = k + at;
    // A point exactly at the start belonged to the previous step, so it moves on a pass: at 0.25
    // from 2.25 gives 3.25.
    if (x == from && !includeFrom) x += 1.f;
    if (x < from) x += 1.f;  // rounding
    return x;
}

}  // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && !controller->finalized()) {
        Log::error("Animator: controller \"", controller->name, "\" was not finalized; ignored");
        controller.reset();
    }
    controller_ = std::move(controller);
    // Sized by the event count because StateEvent::index addresses both lists directly. rebind on
    // its own keeps these lookups.
    eventOps_.assign(controller_ ? controller_->eventCount() : 0, nullptr);
    eventTried_.assign(eventOps_.size(), 0);
    rebind();
}

void Animator::rebind() {
    ++generation_;
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters)
        params_.push_back({p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool});
    for (const AnimatorLayer& l : controller_->layers)
        layers_.push_back({l.defaultIndex, 0.f, true});
}

// Matches type as well as name, so setBool on a trigger finds nothing. The index also fits
// params_, which rebind fills in the same order.
int Animator::paramIndex(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    const auto& ps = controller_->parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].type == type && ps[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::setTrigger(std::string_view name) {
    if (int i = paramIndex(name, AnimatorParameterType::Trigger); i >= 0)
        params_[static_cast<size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = paramIndex(name, AnimatorParameterType::Trigger); i >= 0)
        params_[static_cast<size_t>(i)].b = false;
}
bool Animator::getTrigger(std::string_view name) const {
    int i = paramIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = paramIndex(name, AnimatorParameterType::Bool); i >= 0)
        params_[static_cast<size_t>(i)].b = value;
}
bool Animator::getBool(std::string_view name) const {
    int i = paramIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = paramIndex(name, AnimatorParameterType::Float); i >= 0)
        params_[static_cast<size_t>(i)].f = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = paramIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.f;
}
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(name) >= 0;
}

const AnimatorState* Animator::currentState(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    return &controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
}

bool Animator::isInState(std::string_view state, int layer) const {
    const AnimatorState* s = currentState(layer);
    return s && s->name == state;
}

const std::string& Animator::currentStateName(int layer) const {
    const AnimatorState* s = currentState(layer);
    return s ? s->name : kNoState;
}

float Animator::normalizedTime(int layer) const {
    const AnimatorState* s = currentState(layer);
    return s ? layers_[static_cast<size_t>(layer)].time / s->length : 0.f;
}

float Animator::stateTime(int layer) const {
    return currentState(layer) ? layers_[static_cast<size_t>(layer)].time : 0.f;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return;
    // findState also rejects a layer out of range, so a found index makes both subscripts below
    // valid.
    const int index = controller_->findState(state, layer);
    if (index < 0) return;
    ++generation_;
    const AnimatorState& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(index)];
    enter(layers_[static_cast<size_t>(layer)], index, std::max(normalizedTime, 0.f) * s.length);
    applyPose(s, layers_[static_cast<size_t>(layer)].time);
}

void Animator::enter(LayerState& ls, int state, float time) {
    ls.state = state;
    ls.time = time;
    ls.fresh = true;
}

void Animator::callEvent(const StateEvent& event) {
    const size_t i = static_cast<size_t>(event.index);
    if (i >= eventOps_.size()) return;
    // A failed lookup is remembered as well, so an operation registered later is found after
    // setController has cleared the cache.
    if (!eventTried_[i]) {
        eventOps_[i] = findEventOperation(event.operation);
        eventTried_[i] = 1;
        if (!eventOps_[i])
            Log::warning("Animator on ", object().name(), ": no operation \"", event.operation, "\"");
    }
    if (!eventOps_[i]) return;
    if (!callEventOperation(object(), eventOps_[i], event.operation) && eventTried_[i] == 1) {
        eventTried_[i] = 2;  // say it once
        Log::warning("Animator on ", object().name(), ": event \"", event.operation,
                     "\" has no component to run on");
    }
}

// Calls events in list order, not time order. When a looping state goes from 0.9 to 1.2, an event
// at 0.1 is next due at 1.1 and fires; one at 0.5 waits for 1.5.
void Animator::fireEvents(const AnimatorState& state, float fromNorm, float toNorm, bool includeStart) {
    const uint32_t gen = generation_;
    for (const StateEvent& e : state.events) {
        // Once per pass: a long frame that spans several loops fires each event once.
        if (nextPass(e.normalizedTime, fromNorm, state.loop, includeStart) <= toNorm) {
            callEvent(e);
            if (gen != generation_ || destroyed()) return;
        }
    }
}

// An empty condition list holds, which leaves the decision to the exit time. Written as negations,
// the comparisons reject a NaN parameter; a value equal to the threshold fails both Greater and
// Less.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameterIndex)];
        switch (c.mode) {
            case ConditionMode::Greater:
                if (!(v.f > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v.f < c.threshold)) return false;
                break;
            case ConditionMode::IsTrue:
                if (!v.b) return false;
                break;
            case ConditionMode::IsFalse:
                if (v.b) return false;
                break;
        }
    }
    return true;
}

// Clears just the triggers this transition tests; a trigger meant for another transition stays
// pending, and bools keep their value.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameterIndex)].b = false;
}

const AnimatorTransition* Animator::dueTransition(const AnimatorLayer& layer, const LayerState& ls,
                                                  float prevNorm, float norm, bool includeStart) const {
    for (const AnimatorTransition& t : layer.anyState) {
        if (t.target == ls.state && !t.canTransitionToSelf) continue;
        // Tested against the total time in the current state, so once the exit time is reached it
        // stays reached, even in a loop.
        if (t.hasExitTime && norm < t.exitTime) continue;
        if (conditionsHold(t)) return &t;
    }
    const AnimatorState& s = layer.states[static_cast<size_t>(ls.state)];
    for (const AnimatorTransition& t : s.transitions) {
        if (t.hasExitTime) {
            // A looping state leaves at the exit point of any pass; one that plays once at any time
            // after it.
            const bool passPoint = s.loop && t.exitTime < 1.f;
            // With exitTime 0.75 in a loop, a step from 1.7 to 1.8 crosses 1.75 and may leave; if
            // the conditions fail then, the next chance is at 2.75. An exit time of 2 opens after
            // two full passes and stays open.
            if (passPoint ? nextPass(t.exitTime, prevNorm, true, includeStart) > norm : norm < t.exitTime)
                continue;
        }
        if (conditionsHold(t)) return &t;
    }
    return nullptr;
}

void Animator::applyPose(const AnimatorState& state, float time) {
    if (!applyTransformClips || !controller_) return;
    const TransformClip* clip = controller_->clipOf(state);
    if (!clip || (!clip->hasPosition() && !clip->hasRotation())) return;
    float norm = time / state.length;
    // A loop wraps, so 2.25 samples at 0.25; a state that plays once holds its end pose past 1.
    norm = state.loop ? norm - std::floor(norm) : std::clamp(norm, 0.f, 1.f);
    const float t = norm * clip->duration();
    Transform& tr = transform();
    if (clip->hasPosition()) tr.setLocalPosition(clip->samplePosition(t));
    if (clip->hasRotation()) tr.setLocalRotation(clip->sampleRotation(t));
}

void Animator::advance(float dt) {
    if (!controller_) return;
    // Events may replace the controller; keep this one alive until the step is done.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Both factors are clamped at 0 and finalize rejects negative state speeds, so state time
    // can't run backwards.
    const float scale = std::max(speed_, 0.f) * std::max(dt, 0.f);
    for (size_t li = 0; li < layers_.size(); ++li) {
        if (keep != controller_ || li >= layers_.size()) return;
        const AnimatorLayer& layer = keep->layers[li];
        LayerState& ls = layers_[li];
        const uint32_t gen = generation_;
        const AnimatorState& s = layer.states[static_cast<size_t>(ls.state)];
        const float prevNorm = ls.time / s.length;
        const bool includeStart = ls.fresh;
        // Cleared before the events run, so that a play called from one of them can set it again
        // for its own start.
        ls.fresh = false;
        ls.time += scale * s.speed;
        const float norm = ls.time / s.length;

        if (!s.events.empty()) {
            fireEvents(s, prevNorm, norm, includeStart);
            // ls may refer to storage that rebind has refilled, so this layer is left alone after
            // such an event; later layers still advance if the controller is the same.
            if (gen != generation_ || keep != controller_ || destroyed()) continue;
        }
        applyPose(s, ls.time);
        if (const AnimatorTransition* t = dueTransition(layer, ls, prevNorm, norm, includeStart)) {
            consumeTriggers(*t);
            // Time beyond the exit point is dropped: leaving a 0.6 second state at 0.65 starts the
            // target at 0, not 0.05.
            enter(ls, t->target, 0.f);
            applyPose(layer.states[static_cast<size_t>(t->target)], 0.f);
        }
    }
}

void Animator::update() {
    advance(Time::deltaTime());
}

}  // namespace engine
