// Pictures written as PNG read back pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/png.h"

using namespace engine;

TEST(Png, RoundTripKeepsEveryPixel) {
    RgbaImage img;
    img.resize(7, 3);
    // The 84 bytes all differ, since 37 is odd and the index stays below 256: 11, 48, 85, 122 and
    // so on, wrapping to 14 at index 7. Swapped channels, shifted rows or altered alpha would
    // therefore show up.
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = uint8_t(i * 37 + 11);
    auto path = (std::filesystem::temp_directory_path() / "snapmire_png_roundtrip.png").string();
    std::string error;
    ASSERT_TRUE(writePng(path, img, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(readPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, img.pixels);
    std::filesystem::remove(path);
}

TEST(Png, ReadFailuresAreReported) {
    RgbaImage back;
    std::string error;
    EXPECT_FALSE(readPng("/nonexistent-dir/none.png", back, &error));
    // The message must name the path that failed.
    EXPECT_NE(error.find("/nonexistent-dir/none.png"), std::string::npos);
}
