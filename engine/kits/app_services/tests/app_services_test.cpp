/*
 * Exercises the address opener, reachability, quitting, the data folder and screen capture through
 * their public calls. The fixture resets process-wide state around each test, because these
 * services keep theirs in statics. Lambdas stand in for the opener's backend and the capture
 * provider, so no browser or renderer is involved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/kits/app_services/application.h"
#include "engine/kits/app_services/reachability.h"
#include "engine/kits/app_services/screen_capture.h"
#include "engine/kits/app_services/url_opener.h"

using namespace engine;

namespace {

class AppServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    // Resetting afterwards as well drops the backends and providers a test installed, so none of
    // them carries over into later code.
    void TearDown() override { resetProcessState(); }
};

TEST_F(AppServicesTest, OnlyConfiguredAddressesAreOpened) {
    std::vector<std::string> handed;
    UrlOpener::setBackend([&](const std::string& u) {
        handed.push_back(u);
        return true;
    });
    UrlOpener::setAllowed(
        {"https://store.example/app?id=snapmire", "market://details?id=snapmire", "https://bad.example/a b"});
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://store.example/app?id=snapmire", true},
        {"market://details?id=snapmire", true},
        {"https://store.example/app?id=snapmire&x=1", false},  // not the configured address
        {"https://evil.example/", false},
        {"", false},
        {"https://bad.example/a b", false},  // configured, but not a well-formed address
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlOpener::open(c.url), c.opens) << c.url;
    // Six attempts give only two backend calls, in the order they were made: a refused address
    // must not reach the backend at all.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://store.example/app?id=snapmire",
                                                "market://details?id=snapmire"}));
    EXPECT_EQ(UrlOpener::opened(), handed);
    EXPECT_TRUE(Log::contains("refused to open an address that is not configured: https://evil.example/"));

    // A platform that cannot open it: reported, not counted as opened.
    UrlOpener::setBackend([](const std::string&) { return false; });
    EXPECT_FALSE(UrlOpener::open("market://details?id=snapmire"));
    EXPECT_EQ(UrlOpener::opened().size(), 2u);
}

TEST_F(AppServicesTest, ReachabilityDefaultsToConnectedAndFollowsOffline) {
    EXPECT_TRUE(Reachability::isConnected());
    Reachability::setOffline(true);
    EXPECT_FALSE(Reachability::isConnected());
    Reachability::setState(Reachability::State::ViaCarrierDataNetwork);
    EXPECT_TRUE(Reachability::isConnected());
    // Goes offline first so that the reset has something to undo; carrier data also counts as
    // connected, so the last check would otherwise prove nothing.
    Reachability::setOffline(true);
    resetProcessState();
    EXPECT_TRUE(Reachability::isConnected());
}

TEST_F(AppServicesTest, QuitAsksTheEngineToStop) {
    Application::quit();  // no engine: nothing happens
    // quit() takes no engine argument, so constructing one here must be enough for the next call
    // to find it.
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    Application::quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(AppServicesTest, DataFolderFollowsXdgDataHome) {
    auto dir = std::filesystem::temp_directory_path() / "snapmire-app-services-xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv call below may invalidate the text getenv returned. After that,
    // the old pointer serves only to tell whether the variable was set, so an unset variable is
    // removed again rather than left empty.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), dir / "snapmire");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // Does nothing when asking for the path did not create the folder.
    std::filesystem::remove_all(dir);
}

// Builds an opaque picture in which red grows with x and green with y, so pixels differ by
// position. With w = 8, x = 3 gives 3 * 255 / 7 = 109 in integer division, and x = 7 gives 255.
// The max(1, ...) prevents a division by zero when a side is one pixel long.
RgbaImage gradient(int w, int h) {
    RgbaImage img;
    img.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = 128;
            p[3] = 255;
        }
    return img;
}

TEST_F(AppServicesTest, CaptureNeedsAProviderAndWritesAReplaceablePng) {
    RgbaImage shot;
    EXPECT_FALSE(ScreenCapture::capture(shot));
    std::string error;
    EXPECT_FALSE(ScreenCapture::saveToPng("/tmp/never.png", &error));
    EXPECT_NE(error.find("nothing could be read"), std::string::npos);
    ScreenCapture::setProvider([](RgbaImage& out) {
        out = gradient(8, 4);
        return true;
    });
    ASSERT_TRUE(ScreenCapture::capture(shot));
    EXPECT_EQ(shot.width, 8);

    auto dir = std::filesystem::temp_directory_path() / "snapmire-capture-test";
    std::filesystem::create_directories(dir);
    auto file = dir / "GamePromo.png";
    ASSERT_TRUE(ScreenCapture::saveToPng(file, &error)) << error;
    // Reads the whole file anew on each call, in binary mode so that no newline translation
    // changes the bytes.
    auto readAll = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<uint8_t> first = readAll();
    // Fatal when it fails, because std::equal below reads eight bytes from this vector without
    // checking its length.
    ASSERT_GE(first.size(), 8u);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), first.begin()));
    // saveToPng captured the screen a second time, but the provider draws the same gradient on
    // each call, so encoding the earlier shot must give identical bytes.
    EXPECT_EQ(first, encodePng(shot));

    // Writing again replaces the file with the newer picture and leaves no temporary behind.
    ASSERT_TRUE(writePng(file, gradient(16, 16), &error)) << error;
    EXPECT_NE(readAll(), first);
    // A default-constructed directory iterator marks the end, so this counts the entries: 1 means
    // only GamePromo.png is there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(AppServicesTest, PngWriteFailuresSayWhy) {
    RgbaImage broken;
    broken.width = 4;
    broken.height = 4;  // no pixels
    std::string error;
    EXPECT_FALSE(writePng("/tmp/never.png", broken, &error));
    EXPECT_NE(error.find("does not match"), std::string::npos);
    EXPECT_TRUE(encodePng(broken).empty());
    // This picture is valid, so the failure can only come from the folder that does not exist.
    EXPECT_FALSE(writePng("/nonexistent-folder/x.png", gradient(2, 2), &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    // A provider that hands back an invalid picture counts as a failed capture.
    ScreenCapture::setProvider([](RgbaImage& out) {
        out.width = 3;
        return true;
    });
    RgbaImage shot;
    EXPECT_FALSE(ScreenCapture::capture(shot));
}

}  // namespace
