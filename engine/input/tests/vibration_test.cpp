// The vibration service: each sensible pulse is counted with its strength and length, clamped to a
// short buzz; nonsense asks for nothing. Headless there is no device, so only the count shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/process_reset.h"
#include "engine/input/vibration.h"

using engine::Vibration;

TEST(Vibration, CountsSensiblePulsesClampedAndIgnoresNonsense) {
    engine::resetProcessState();
    EXPECT_EQ(Vibration::pulseCount(), 0);
    Vibration::pulse(0.5f, 0.1f);
    EXPECT_EQ(Vibration::pulseCount(), 1);
    EXPECT_FLOAT_EQ(Vibration::lastStrength(), 0.5f);
    EXPECT_FLOAT_EQ(Vibration::lastSeconds(), 0.1f);
    Vibration::pulse(3.f, 20.f);  // never more than full strength for a second
    EXPECT_EQ(Vibration::pulseCount(), 2);
    EXPECT_FLOAT_EQ(Vibration::lastStrength(), 1.f);
    EXPECT_FLOAT_EQ(Vibration::lastSeconds(), 1.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [strength, seconds] : {std::pair{0.f, 0.1f},
                                     {0.5f, 0.f},
                                     {-1.f, 0.1f},
                                     {nan, 0.1f},
                                     {0.5f, nan},
                                     {0.5f, std::numeric_limits<float>::infinity()}})
        Vibration::pulse(strength, seconds);
    EXPECT_EQ(Vibration::pulseCount(), 2);
    engine::resetProcessState();
    EXPECT_EQ(Vibration::pulseCount(), 0);
}
