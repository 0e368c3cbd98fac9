#include "content/models/creature_pose.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/render/camera.h"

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
// Turns of `degrees` about one axis: the pose swings each joint about one axis at a time, and one
// sine and cosine of half the angle cost far less than a full Euler conversion.
Quat aboutX(float degrees) {
    const float h = degrees * (engine::kDeg2Rad * 0.5f);
    return Quat(std::cos(h), std::sin(h), 0.f, 0.f);
}
Quat aboutY(float degrees) {
    const float h = degrees * (engine::kDeg2Rad * 0.5f);
    return Quat(std::cos(h), 0.f, std::sin(h), 0.f);
}
Quat aboutZ(float degrees) {
    const float h = degrees * (engine::kDeg2Rad * 0.5f);
    return Quat(std::cos(h), 0.f, 0.f, std::sin(h));
}

// The cameras of the current frame as the pose rates need them, gathered once a frame for all
// creatures (a camera's world position walks its parent chain).
struct CameraView {
    Vec3 position{0.f};
    Vec3 forward{0.f, 0.f, 1.f};
    // Sine and cosine of the half angle of the cone round the view (a right angle or more: all).
    float sinHalf = 1.f, cosHalf = 0.f;
    bool orthographic = false;
};
struct CameraViews {
    const engine::Engine* engine = nullptr;
    uint64_t frame = ~uint64_t{0};
    std::array<CameraView, 8> views;
    size_t count = 0;
    size_t skipped = 0;  // cameras past the array: every creature is then posed every frame
};
CameraViews cameraViews;
SNAPMIRE_ON_PROCESS_RESET([] { cameraViews = CameraViews{}; });

// The widest screen the game lays out for (a phone held sideways), so the cone covers the corners.
constexpr float kWidestAspect = 2.4f;

const CameraViews& currentCameraViews() {
    const engine::Engine* e = engine::Engine::current();
    const uint64_t frame = engine::Time::frameCount();
    if (cameraViews.engine == e && cameraViews.frame == frame) return cameraViews;
    cameraViews.engine = e;
    cameraViews.frame = frame;
    cameraViews.count = 0;
    cameraViews.skipped = 0;
    for (const engine::Camera* c : engine::Camera::allEnabled()) {
        if (cameraViews.count == cameraViews.views.size()) {
            ++cameraViews.skipped;
            continue;
        }
        CameraView& v = cameraViews.views[cameraViews.count++];
        const engine::Transform& t = c->transform();
        v.position = t.position();
        v.forward = t.forward();
        v.orthographic = c->orthographic;
        const float halfFov = std::clamp(c->fieldOfView, 1.f, 179.f) * 0.5f * engine::kDeg2Rad;
        const float halfDiagonal =
            std::atan(std::tan(halfFov) * std::sqrt(1.f + kWidestAspect * kWidestAspect));
        v.sinHalf = std::sin(std::min(halfDiagonal, engine::kPi * 0.5f));
        v.cosHalf = std::cos(std::min(halfDiagonal, engine::kPi * 0.5f));
    }
    return cameraViews;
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
    if (role == Role::Fall) falls_ = true;
    joints_.push_back({part.ref(), role, order, part.transform().localPosition(),
                       part.transform().localRotation(), part.transform().localScale()});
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
    posed_ = false;
    stagger_ = object().ref().id().index;
    // A swimmer on a path follower: the follower knows where its creature is without a walk up the
    // tree (the model sits at the creature's origin, give or take the size margin of the views).
    follower_ = object().getInParent<engine::PathFollower>();
    // Half the size of the largest creature (a whale) at this model's scale: a creature this close
    // to the edge of the view may still show a part.
    const Vec3 scale = transform().lossyScale();
    extent_ = 5.f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

int CreaturePose::intervalFromCameras() const {
    const CameraViews& cams = currentCameraViews();
    if (cams.count == 0 || cams.skipped > 0) return 1;
    const engine::PathFollower* follower = follower_.get();
    const Vec3 at = follower ? follower->worldPosition() : transform().position();
    int best = 8;  // outside every view
    for (size_t i = 0; i < cams.count; ++i) {
        const CameraView& v = cams.views[i];
        if (v.orthographic) {
            best = std::min(best, 4);  // the small map view in a corner
            continue;
        }
        const Vec3 to = at - v.position;
        const float distance = glm::length(to);
        // A ball of the creature's size against the cone of the view: its distance from the cone's
        // surface is the part across the axis times cos, less the part along it times sin.
        const float along = glm::dot(to, v.forward);
        const float across = std::sqrt(std::max(0.f, distance * distance - along * along));
        const bool inView =
            distance <= extent_ || v.cosHalf <= 0.f || across * v.cosHalf - along * v.sinHalf <= extent_;
        if (!inView) continue;
        if (distance < kNearDistance) return 1;
        best = std::min(best, distance < kFarDistance ? 2 : 4);
    }
    return best;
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
    // The same motion at the same time is the same pose (a frozen or dead creature).
    if (posed_ && motion_ == posedMotion_ && t == posedTime_) return;
    // The views are looked at every other frame (and on the first), so a creature coming into view
    // or near is posed every frame from at most one frame later.
    if (!posed_ || (engine::Time::frameCount() + stagger_) % 2 == 0) interval_ = intervalFromCameras();
    if (interval_ > 1 && posed_ &&
        (engine::Time::frameCount() + stagger_) % static_cast<uint64_t>(interval_) != 0)
        return;
    apply(phase_, motion_, t);
    posed_ = true;
    posedMotion_ = motion_;
    posedTime_ = t;
}

void CreaturePose::apply(float phase, Motion motion, float t) {
    const float wave = std::sin(phase * 2.f * engine::kPi);
    const float once = std::clamp(t, 0.f, 1.f);
    float a = amplitude;
    // In the water there is no standing still: a swimmer that waits strokes gently, one that flees
    // ("Run") strokes hard, and its legs do what its kind does while swimming.
    if (swimmer && (motion == Motion::Idle || motion == Motion::Walk)) {
        a *= motion == Motion::Walk ? 1.4f : 0.6f;
        motion = Motion::Swim;
    }
    for (Joint& j : joints_) {
        engine::Object* part = j.part.get();
        if (!part) continue;
        Vec3 pos = j.restPosition;
        Quat rot = j.restRotation;
        switch (j.role) {
            case Role::Body:
                if (motion == Motion::Walk) pos.y += 0.04f * a * std::abs(wave);
                if (motion == Motion::Swim) rot = aboutY(4.f * a * wave) * rot;
                if (motion == Motion::Attack) pos.z += 0.25f * a * openClose(once);
                if (motion == Motion::Idle) pos.y += 0.01f * a * wave;
                if (motion == Motion::Death && !falls_) {
                    float k = std::min(once * 2.f, 1.f);
                    rot = aboutZ(180.f * k) * rot;  // belly up
                    pos.y *= 1.f + 0.6f * k;
                }
                break;
            case Role::Head:
                if (motion == Motion::Bite || motion == Motion::Attack)
                    rot = aboutX(-12.f * openClose(once)) * rot;
                if (motion == Motion::Walk) rot = aboutX(3.f * wave) * rot;
                break;
            case Role::Jaw: {
                float open = (motion == Motion::Bite || motion == Motion::Attack) ? openClose(once)
                             : motion == Motion::Death                            ? 0.4f
                                                                                  : 0.05f + 0.05f * wave;
                rot = aboutX(38.f * open) * rot;
                break;
            }
            case Role::LegFrontLeft:
            case Role::LegBackRight:
            case Role::LegFrontRight:
            case Role::LegBackLeft: {
                bool even = j.role == Role::LegFrontLeft || j.role == Role::LegBackRight;
                if (motion == Motion::Walk) rot = aboutX((even ? 30.f : -30.f) * a * wave) * rot;
                if (motion == Motion::Swim) {
                    const bool front = j.role == Role::LegFrontLeft || j.role == Role::LegFrontRight;
                    switch (swimLegs) {
                        case SwimLegs::Tuck:
                            rot = aboutX(-70.f) * rot;  // held back along the body
                            break;
                        case SwimLegs::Flutter:
                            rot = aboutX((even ? 22.f : -22.f) * a * wave) * rot;
                            break;
                        case SwimLegs::Kick:  // both together: drawn up, then thrust straight back
                            rot = aboutX((front ? -20.f : 55.f) * std::max(wave, 0.f) * a) * rot;
                            break;
                    }
                }
                if (motion == Motion::Death) rot = aboutZ(even ? 25.f : -25.f) * rot;
                break;
            }
            case Role::ArmLeft:
            case Role::ArmRight: {
                bool left = j.role == Role::ArmLeft;
                if (motion == Motion::Walk) rot = aboutX((left ? -35.f : 35.f) * a * wave) * rot;
                if (motion == Motion::Swim) rot = aboutX(-150.f + 20.f * wave * (left ? 1.f : -1.f)) * rot;
                if (motion == Motion::Idle) rot = aboutX(3.f * wave) * rot;
                break;
            }
            case Role::Tail: {
                const float swing = std::sin((phase - j.order * 0.15f) * 2.f * engine::kPi);
                float k = 1.f + j.order * 0.6f;
                float deg = motion == Motion::Swim    ? 22.f * a * swing * k
                            : motion == Motion::Walk  ? 10.f * a * swing * k
                            : motion == Motion::Death ? 0.f
                                                      : 4.f * swing * k;
                rot = aboutY(deg) * rot;
                if (strike != 0.f && (motion == Motion::Bite || motion == Motion::Attack))
                    rot = aboutX(strike * openClose(once)) * rot;
                break;
            }
            case Role::Shadow:
                if (falls_) {
                    const float k = motion == Motion::Death ? std::min(once * 2.f, 1.f) : 0.f;
                    part->transform().setLocalScale(j.restScale * (1.f - k));
                }
                break;
            case Role::Fall:
                if (motion == Motion::Death) {
                    const float k = std::min(once * 2.f, 1.f);
                    rot = rot * aboutZ(90.f * k);
                    pos.y += fallLift * k * j.restScale.y;  // the lift is in the model's own metres
                }
                break;
            case Role::FinLeft:
            case Role::FinRight: {
                float side = j.role == Role::FinLeft ? 1.f : -1.f;
                float deg = motion == Motion::Swim ? 25.f * wave : 8.f * wave;
                rot = aboutZ(side * deg) * rot;
                break;
            }
            case Role::Pulse: {
                // Squeeze fast, open slowly: the bell's stroke.
                const float squeeze = std::pow(std::max(wave, 0.f), 2.f) * a;
                part->transform().setLocalScale({j.restScale.x * (1.f + 0.14f * squeeze),
                                                 j.restScale.y * (1.f - 0.2f * squeeze),
                                                 j.restScale.z * (1.f + 0.14f * squeeze)});
                pos.y += 0.06f * squeeze;
                if (motion == Motion::Death) rot = aboutZ(180.f * std::min(once * 2.f, 1.f)) * rot;
                break;
            }
            case Role::Tentacle: {
                const float swing = std::sin((phase - j.order * 0.15f) * 2.f * engine::kPi);
                // The Euler order (Z first, then X) as one turn.
                rot = aboutX(12.f * swing) *
                      aboutZ(8.f * std::cos((phase + j.order * 0.2f) * 2.f * engine::kPi)) * rot;
                break;
            }
        }
        part->transform().setLocalPosition(pos);
        part->transform().setLocalRotation(rot);
    }
}

}  // namespace content::models
