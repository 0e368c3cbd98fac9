// Rotation conventions: Euler order Z, X, Y in degrees, read back in 0..360, left-handed Y-up axes.
#include <gtest/gtest.h>

#include "engine/math/math.h"

using namespace engine;

namespace {
void expectVec(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, YawTurnsForwardTowardsRight) {
    expectVec(fromEuler({0, 90, 0}) * vec3::forward, vec3::right);
    expectVec(fromEuler({90, 0, 0}) * vec3::forward, {0, -1, 0});  // positive pitch looks down
}

TEST(Math, EulerRoundTripsInZeroTo360) {
    // Pitches stay clear of 90 and 270, where toEuler folds roll into yaw and the same triple need
    // not come back.
    const Vec3 cases[] = {{0, 0, 0}, {0, 355.2f, 0}, {10, 20, 30}, {350, 200, 5}, {0, 295, 0}, {45, 0, 270}};
    for (Vec3 c : cases)
        expectVec(toEuler(fromEuler(c)), c, 2e-3f);
    // Negative input returns as its equivalent in 0..360.
    expectVec(toEuler(fromEuler({0, -90, 0})), {0, 270, 0});
}

// Builds the product by hand and compares a rotated point rather than quaternion components, whose
// signs may differ for the same rotation. Three unequal angles make a swapped order show.
TEST(Math, EulerOrderIsZThenXThenY) {
    Vec3 e{30, 40, 50};
    Quat manual = angleAxis(e.y, vec3::up) * angleAxis(e.x, vec3::right) * angleAxis(e.z, vec3::forward);
    Vec3 p{1, 2, 3};
    expectVec(fromEuler(e) * p, manual * p);
}

TEST(Math, LookRotationAndInterpolation) {
    expectVec(lookRotation({1, 0, 0}) * vec3::forward, vec3::right);
    // Facing backwards must come out as a half turn of yaw, leaving up unchanged.
    expectVec(lookRotation({0, 0, -1}) * vec3::up, vec3::up);
    Quat a = fromEuler({0, 0, 0}), b = fromEuler({0, 90, 0});
    EXPECT_NEAR(toEuler(slerp(a, b, 0.5f)).y, 45.f, 1e-3f);
    EXPECT_NEAR(toEuler(nlerp(a, b, 2.f)).y, 90.f, 1e-3f);  // t is clamped
    // The turn is 90 degrees, so the limit of 30 decides the result.
    EXPECT_NEAR(angleBetween(rotateTowards(a, b, 30.f), a), 30.f, 1e-2f);
}

TEST(Math, AngleHelpers) {
    EXPECT_FLOAT_EQ(deltaAngle(350.f, 10.f), 20.f);
    // Expects 360 because lerpAngle adds to its start angle without wrapping.
    EXPECT_FLOAT_EQ(lerpAngle(350.f, 10.f, 0.5f), 360.f);
    EXPECT_FLOAT_EQ(moveTowards(0.f, 1.f, 0.3f), 0.3f);
    // The remaining 0.1 is less than the step, so the result stops at the target.
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1.f, 0.3f), 1.f);
    expectVec(moveTowards(Vec3(0), Vec3(10, 0, 0), 4.f), {4, 0, 0});
}
