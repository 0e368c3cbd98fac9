// The 3D view's scale: it settles at the sharpest step whose drawing fits the budget, undoes a step
// that bought nothing, and ignores late measurements of views drawn at another scale.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/view_scaler.h"

using engine::ViewScaler;

namespace {

// Feeds `windows` windows of frames whose drawing takes cost(scale) ms, then returns the scale.
float settle(ViewScaler& scaler, const std::function<double(float)>& cost, int windows = 20) {
    for (int i = 0; i < windows * ViewScaler::kWindow; ++i)
        scaler.addMeasurement(cost(scaler.scale()), scaler.scale());
    return scaler.scale();
}

}  // namespace

TEST(ViewScalerTest, SettlesAtTheSharpestScaleThatFits) {
    struct Case {
        const char* device;
        double fixedMs, pixelMs;  // cost = fixed + pixel * scale^2
        float expected;
    };
    const Case cases[] = {
        {"a fast GPU", 0.2, 0.8, 1.f},
        {"a little over budget", 0.2, 2.2, 0.85f},
        {"a software rasteriser", 0.5, 4.0, 0.6f},
        {"hopelessly slow: the smallest step", 2.5, 8.0, 0.5f},
    };
    for (const Case& c : cases) {
        ViewScaler scaler;
        scaler.budgetMs = 2.0;
        const float got = settle(scaler, [&](float s) { return c.fixedMs + c.pixelMs * s * s; });
        EXPECT_FLOAT_EQ(got, c.expected) << c.device;
    }
}

TEST(ViewScalerTest, AStepDownThatBuysNothingIsUndoneAndTriedAgainOnlyLater) {
    // Stretching costs as much as the pixels it saves: every smaller view takes as long.
    ViewScaler scaler;
    scaler.budgetMs = 2.0;
    int smaller = 0;
    for (int i = 0; i < 2 * ViewScaler::kRetryWindows * ViewScaler::kWindow; ++i) {
        smaller += scaler.scale() < 1.f ? 1 : 0;
        scaler.addMeasurement(scaler.scale() < 1.f ? 4.1 : 4.0, scaler.scale());
    }
    EXPECT_FLOAT_EQ(scaler.scale(), 1.f);
    // One window down to find out, then one more try after the wait: not a flicker every window.
    EXPECT_EQ(smaller, 2 * ViewScaler::kWindow);
    // Reset (a new frame size) tries again at once.
    scaler.reset();
    scaler.addMeasurement(3.0, 1.f);
    for (int i = 0; i < ViewScaler::kWindow; ++i)
        scaler.addMeasurement(3.0, 1.f);
    EXPECT_LT(scaler.scale(), 1.f);
}

TEST(ViewScalerTest, ComesBackUpWhenTheLoadLightensAndIgnoresLateMeasurements) {
    ViewScaler scaler;
    scaler.budgetMs = 2.0;
    EXPECT_FLOAT_EQ(settle(scaler, [](float s) { return 0.3 + 5.0 * s * s; }), 0.5f);
    // Views measured at full size arriving late (drawn before the scale dropped) change nothing.
    for (int i = 0; i < 5 * ViewScaler::kWindow; ++i)
        scaler.addMeasurement(50.0, 1.f);
    EXPECT_FLOAT_EQ(scaler.scale(), 0.5f);
    // The other work goes away: the view is cheap again.
    EXPECT_FLOAT_EQ(settle(scaler, [](float s) { return 0.1 + 0.5 * s * s; }), 1.f);
    // No budget: the scale stays where it is.
    scaler.budgetMs = 0.0;
    EXPECT_FLOAT_EQ(settle(scaler, [](float) { return 100.0; }), 1.f);
}
