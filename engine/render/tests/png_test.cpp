/*
 * Writes a small image to a temporary PNG and reads it back to compare, then checks that bad paths
 * and an empty image make the calls return false.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/png_io.h"

using namespace engine;

TEST(Png, RoundTripKeepsEveryPixel) {
    PixelImage img;
    img.width = 7;
    img.height = 3;
    // The last pixel, i = 20, gets 220, 235, 60, 220, so no channel wraps past 255.
    for (int i = 0; i < img.width * img.height; ++i)
        img.rgba.insert(img.rgba.end(),
                        {uint8_t(i * 11), uint8_t(255 - i), uint8_t(i * 3), uint8_t(200 + i)});
    auto path = (std::filesystem::temp_directory_path() / "snapmire_png_roundtrip.png").string();
    std::string error;
    ASSERT_TRUE(writePng(path, img, &error)) << error;
    PixelImage back;
    ASSERT_TRUE(readPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_EQ(back.at(1, 0), img.at(1, 0));
    // No file with the .part suffix may remain beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::filesystem::remove(path);
}

TEST(Png, FailuresAreReportedNotHidden) {
    // 16 bytes are 2 x 2 pixels of 4 channels.
    PixelImage img{2, 2, std::vector<uint8_t>(16, 255)};
    std::string error;
    EXPECT_FALSE(writePng("/nonexistent-dir/shot.png", img, &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
    EXPECT_FALSE(writePng("/tmp/empty.png", PixelImage{}, &error));
    PixelImage back;
    EXPECT_FALSE(readPng("/nonexistent-dir/none.png", back, &error));
    EXPECT_FALSE(encodePng(img).empty());
}
