// The views at the end of a level, as the player sees them: the screenshot scripts of the win and
// the loss, on land and under water, run in the real game, and the middle of each picture must show
// something (the crocodile), not the empty clear colour of a scene without a camera.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/image/png.h"

namespace {

std::filesystem::path screenshotsDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "app/tests/screenshots";
}

// Spread of the brightness over the middle of the picture, where the crocodile stands.
double middleSpread(const engine::RgbaImage& image) {
    double sum = 0.0, sum2 = 0.0;
    int n = 0;
    for (int y = image.height * 3 / 8; y < image.height * 5 / 8; ++y)
        for (int x = image.width * 3 / 8; x < image.width * 5 / 8; ++x) {
            const uint8_t* p = image.at(x, y);
            const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += l;
            sum2 += l * l;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

}  // namespace

TEST(EndViews, TheWinAndTheLossShowTheCrocodileOnLandAndUnderWater) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("snapmire_end_views_" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    for (const char* name : {"game6_water_win", "game6_water_loss", "game4_win", "game4_loss_fresh"}) {
        SCOPED_TRACE(name);
        // The script writes its picture into the current folder.
        const std::string command =
            "cd '" + out.string() + "' && '" SNAPMIRE_EXECUTABLE "' --headless --fresh --script '" +
            (screenshotsDir() / (std::string(name) + ".txt")).string() + "' > log.txt 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream logFile(out / "log.txt");
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        if (status != 0 && log.find("renderer") != std::string::npos) GTEST_SKIP() << log;
        ASSERT_EQ(status, 0) << log;
        engine::RgbaImage image;
        std::string error;
        ASSERT_TRUE(engine::readPng((out / (std::string(name) + ".png")).string(), image, &error)) << error;
        EXPECT_GT(middleSpread(image), 8.0);
    }
    std::filesystem::remove_all(out);
}
