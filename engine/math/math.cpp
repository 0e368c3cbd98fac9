/*
 * Implements the rotation, angle and stepping helpers on top of glm. Euler angles are composed
 * from three axis rotations and recovered from matrix elements, so fromEuler and toEuler depend on
 * the same rotation order. Interpolators clamp their fraction through clamp01, and near-zero
 * lengths are caught before a division.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return identityQuat();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat fromEuler(Vec3 d) {
    Quat qx = angleAxis(d.x, vec3::right);
    Quat qy = angleAxis(d.y, vec3::up);
    Quat qz = angleAxis(d.z, vec3::forward);
    // The rightmost factor acts first: Z, then X, then Y. Changing this order breaks the element
    // choices in toEuler.
    return glm::normalize(qy * qx * qz);
}

namespace {
float wrap360(float a) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    // Values a hair below 360 read back as 0 so that round trips stay stable.
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}
}  // namespace

Vec3 toEuler(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix of R = Ry * Rx * Rz; its element m[2][1] (row 1, column 2) is -sin(x).
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x, y, z;
    // The limit is reached at about 89.2 degrees of pitch; beyond it the atan2 arguments below
    // shrink towards zero.
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into yaw.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // Yaw and roll now turn about the same axis, so only their combination can be recovered.
        // The rotation is kept, but the original angles may not be.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return identityQuat();
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        x = glm::cross(std::abs(z.x) < 0.9f ? vec3::right : vec3::forward, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    // The columns are the images of right, up and forward; the cross product order above keeps
    // them a proper rotation.
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-5f) return to;
    // A 90 degree gap with a limit of 30 gives a fraction of 1/3.
    return slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float deltaAngle(float a, float b) {
    // The remainder lies within -360..360, so one correction is enough: 350 to 10 gives -340, then
    // 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshoot and oscillation.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

Vec3 normalizedOrZero(Vec3 v) {
    float len = glm::length(v);
    return len < 1e-9f ? Vec3(0.f) : v / len;
}

}  // namespace engine
