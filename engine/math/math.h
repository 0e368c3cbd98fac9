// The engine's math conventions and the small helpers the game leans on.
//
// Coordinates are left-handed with Y up, Z forward and X right. Angles in the public API are degrees.
// Euler angles rotate about Z first, then X, then Y (so yaw is applied last), and read back in 0..360.
// The quaternion arithmetic itself is plain: a positive yaw turns +Z towards +X.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 zero{0.f, 0.f, 0.f};
inline constexpr Vec3 one{1.f, 1.f, 1.f};
inline constexpr Vec3 up{0.f, 1.f, 0.f};
inline constexpr Vec3 forward{0.f, 0.f, 1.f};
inline constexpr Vec3 right{1.f, 0.f, 0.f};
}  // namespace vec3

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline Quat identityQuat() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

// Rotation of `degrees` about `axis` (need not be normalised).
Quat angleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat fromEuler(Vec3 degrees);
// Euler angles in degrees (each in 0..360) of a rotation, the inverse of fromEuler.
Vec3 toEuler(Quat q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = vec3::up);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
// Normalised linear interpolation, t clamped to 0..1.
Quat nlerp(Quat a, Quat b, float t);
// Rotate `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

float clamp01(float v);
float lerp(float a, float b, float t);
// Shortest signed difference b - a in degrees, in -180..180.
float deltaAngle(float a, float b);
// Interpolates angles in degrees along the shorter way round, t clamped to 0..1.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
// Normalised vector, or zero for a (near) zero vector.
Vec3 normalizedOrZero(Vec3 v);

}  // namespace engine
