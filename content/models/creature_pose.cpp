#include "content/models/creature_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace content::models {

using engine::Quat;
using engine::Vec3;

namespace {
bool contains(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < needle.size() && match; ++k)
            match = std::tolower(static_cast<unsigned char>(haystack[i + k])) == needle[k];
        if (match) return true;
    }
    return false;
}
Quat euler(float x, float y, float z) {
    return engine::fromEuler({x, y, z});
}
// 0 -> 1 quickly, held, then back to 0 at the end of a one-shot state.
float openClose(float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (t < 0.25f) return t / 0.25f;
    if (t > 0.75f) return (1.f - t) / 0.25f;
    return 1.f;
}
}  // namespace

void CreaturePose::addJoint(engine::Object& part, Role role, float order) {
    joints_.push_back(
        {part.ref(), role, order, part.transform().localPosition(), part.transform().localRotation()});
}

CreaturePose::Motion CreaturePose::motionFor(std::string_view s) {
    if (contains(s, "death") || contains(s, "die") || contains(s, "dead")) return Motion::Death;
    if (contains(s, "attack")) return Motion::Attack;
    if (contains(s, "bite") || contains(s, "eat")) return Motion::Bite;
    if (contains(s, "swim")) return Motion::Swim;
    if (contains(s, "walk") || contains(s, "run") || contains(s, "move") || contains(s, "flee"))
        return Motion::Walk;
    return Motion::Idle;
}

void CreaturePose::start() {
    searched_ = false;
}

void CreaturePose::lateUpdate() {
    engine::Animator* animator = animator_.get();
    if (!animator && !searched_) {
        animator = object().getInParent<engine::Animator>();
        if (!animator) animator = object().getInChildren<engine::Animator>();
        animator_ = animator;
        searched_ = true;
    }
    float t = 0.f;
    if (animator && animator->isActiveAndEnabled()) {
        // State names live in the controller, so the motion is looked up only when the state changes.
        const std::string& state = animator->currentStateName();
        if (&state != lastState_) {
            lastState_ = &state;
            stateMotion_ = motionFor(state);
        }
        motion_ = stateMotion_;
        t = animator->normalizedTime();
    } else {
        motion_ = swimmer ? Motion::Swim : Motion::Idle;
        t = static_cast<float>(std::fmod(engine::Time::time(), 1000.0));
    }
    phase_ = t - std::floor(t);
    apply(phase_, motion_, t);
}

void CreaturePose::apply(float phase, Motion motion, float t) {
    const float wave = std::sin(phase * 2.f * engine::kPi);
    const float once = std::clamp(t, 0.f, 1.f);
    const float a = amplitude;
    for (Joint& j : joints_) {
        engine::Object* part = j.part.get();
        if (!part) continue;
        Vec3 pos = j.restPosition;
        Quat rot = j.restRotation;
        float swing = std::sin((phase - j.order * 0.15f) * 2.f * engine::kPi);
        switch (j.role) {
            case Role::Body:
                if (motion == Motion::Walk) pos.y += 0.04f * a * std::abs(wave);
                if (motion == Motion::Swim) rot = euler(0.f, 4.f * a * wave, 0.f) * rot;
                if (motion == Motion::Attack) pos.z += 0.25f * a * openClose(once);
                if (motion == Motion::Idle) pos.y += 0.01f * a * wave;
                if (motion == Motion::Death) {
                    float k = std::min(once * 2.f, 1.f);
                    rot = euler(0.f, 0.f, 180.f * k) * rot;  // belly up
                    pos.y *= 1.f + 0.6f * k;
                }
                break;
            case Role::Head:
                if (motion == Motion::Bite || motion == Motion::Attack)
                    rot = euler(-12.f * openClose(once), 0.f, 0.f) * rot;
                if (motion == Motion::Walk) rot = euler(3.f * wave, 0.f, 0.f) * rot;
                break;
            case Role::Jaw: {
                float open = (motion == Motion::Bite || motion == Motion::Attack) ? openClose(once)
                             : motion == Motion::Death                            ? 0.4f
                                                                                  : 0.05f + 0.05f * wave;
                rot = euler(38.f * open, 0.f, 0.f) * rot;
                break;
            }
            case Role::LegFrontLeft:
            case Role::LegBackRight:
            case Role::LegFrontRight:
            case Role::LegBackLeft: {
                bool even = j.role == Role::LegFrontLeft || j.role == Role::LegBackRight;
                if (motion == Motion::Walk) rot = euler((even ? 30.f : -30.f) * a * wave, 0.f, 0.f) * rot;
                if (motion == Motion::Swim) rot = euler(-70.f, 0.f, 0.f) * rot;  // tucked back along the body
                if (motion == Motion::Death) rot = euler(0.f, 0.f, (even ? 25.f : -25.f)) * rot;
                break;
            }
            case Role::ArmLeft:
            case Role::ArmRight: {
                bool left = j.role == Role::ArmLeft;
                if (motion == Motion::Walk) rot = euler((left ? -35.f : 35.f) * a * wave, 0.f, 0.f) * rot;
                if (motion == Motion::Swim)
                    rot = euler(-150.f + 20.f * wave * (left ? 1.f : -1.f), 0.f, 0.f) * rot;
                if (motion == Motion::Idle) rot = euler(3.f * wave, 0.f, 0.f) * rot;
                break;
            }
            case Role::Tail: {
                float k = 1.f + j.order * 0.6f;
                float deg = motion == Motion::Swim    ? 22.f * a * swing * k
                            : motion == Motion::Walk  ? 10.f * a * swing * k
                            : motion == Motion::Death ? 0.f
                                                      : 4.f * swing * k;
                rot = euler(0.f, deg, 0.f) * rot;
                break;
            }
            case Role::FinLeft:
            case Role::FinRight: {
                float side = j.role == Role::FinLeft ? 1.f : -1.f;
                float deg = motion == Motion::Swim ? 25.f * wave : 8.f * wave;
                rot = euler(0.f, 0.f, side * deg) * rot;
                break;
            }
            case Role::Tentacle:
                rot = euler(12.f * swing, 0.f, 8.f * std::cos((phase + j.order * 0.2f) * 2.f * engine::kPi)) *
                      rot;
                break;
        }
        part->transform().setLocalPosition(pos);
        part->transform().setLocalRotation(rot);
    }
}

}  // namespace content::models
