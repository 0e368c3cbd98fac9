/*
 * Runs fitWindow over a table of screens and frames, comparing the exact size and then checking
 * that the window plus its frame stays within the usable area.
 */
#include "app/window_fit.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(WindowFit, KeepsTheShapeAndTheFrameInsideTheUsableScreen) {
    struct Case {
        const char* what;
        WindowSize wanted;
        int usableW, usableH;
        WindowFrame frame;
        WindowSize want;
    };
    // Sizes round down: on the narrow screen 1024 - 4 - 4 leaves 1016, the scale is 1016 / 1280 =
    // 0.79375, and 720 becomes 571.5, so 571.
    const Case cases[] = {
        {"a large screen keeps the wanted size", {1280, 720}, 1920, 1040, {1, 1, 30, 1}, {1280, 720}},
        // 1280 x 720 with a 28 px panel and a 37 px title bar: the height decides, 16:9 kept.
        {"a screen of the window's own size", {1280, 720}, 1280, 692, {0, 0, 37, 0}, {1164, 655}},
        {"a narrow screen: the width decides", {1280, 720}, 1024, 768, {4, 4, 30, 4}, {1016, 571}},
        {"no frame known: only the usable area counts", {1280, 720}, 1280, 700, {}, {1244, 700}},
        {"an unknown screen leaves the size alone", {1280, 720}, 0, 0, {}, {1280, 720}},
        {"a tiny screen keeps the smallest playable window", {1280, 720}, 300, 180, {}, {320, 200}},
    };
    for (const Case& c : cases) {
        WindowSize got = fitWindow(c.wanted, c.usableW, c.usableH, c.frame);
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        // The 0 x 0 and 300 x 180 screens skip this check: their expected sizes are larger than
        // the usable area.
        if (c.usableW >= 320 && c.usableH >= 200) {
            EXPECT_LE(got.width + c.frame.left + c.frame.right, c.usableW) << c.what;
            EXPECT_LE(got.height + c.frame.top + c.frame.bottom, c.usableH) << c.what;
        }
    }
}

}  // namespace
}  // namespace app
