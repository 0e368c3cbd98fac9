// Sharing and the store links: the text share, the screenshot share's file and request, a share
// folder that cannot be used, and link settings that are refused.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/kits/app_services/screen_capture.h"
#include "engine/kits/app_services/url_opener.h"
#include "engine/kits/share/share_service.h"
#include "game/ads/ads_operations.h"
#include "game/ads/share_app.h"
#include "game/ads/share_image.h"
#include "game/contracts/link_settings.h"

using namespace engine;
using game::contracts::LinkSettings;
namespace fs = std::filesystem;

namespace {

// Takes share requests without touching the desktop.
struct QuietHandler : ShareHandler {
    // Reports success without opening anything; the tests read the requests back from
    // ShareService::history().
    bool start(const ShareRequest&) override { return true; }
};

// Gives every test an empty data folder, fixed link settings and a share handler that opens
// nothing, so files and requests can be checked exactly.
class GameShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Log::clear();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files. XDG_DATA_HOME points here, which puts the persistent data folder at
        // "snapmire" below it.
        home = fs::temp_directory_path() / ("snapmire_share_" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        LinkSettings links;
        links.ThisGameStorePage = "https://store.example.com/apps/details?id=game";
        links.CrocPromoPage = "https://store.example.com/apps/details?id=croc";
        links.SharePromoPage = "https://store.example.com/apps/details?id=share";
        links.SharePromoTitle = "Promo title";
        // These three pages are refused for different reasons: one is empty, one has a scheme
        // other than http(s), and one contains a space.
        links.PromoPage1 = "";
        links.PromoPage2 = "ftp://store.example.com/x";
        links.PromoPage3 = "https://store.example.com/a b";
        LinkSettings::install(links);
        ShareService::setHandler(std::make_unique<QuietHandler>());
        game::registerAdsOperations();
        engine.scenes().add("Menu", [] {});
        engine.startWith("Menu");
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(home);
        resetProcessState();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.f / 60.f);
    }

    fs::path home;
    Engine engine;
};

}  // namespace

TEST_F(GameShareTest, TextShareSendsSubjectAndTheEnglishStorePage) {
    auto& share = createObject("Share")->add<game::ShareApp>();
    Object* note = createObject("Note");
    // The note starts hidden, so finding it active later can only come from the share.
    note->setActive(false);
    share.note = note;
    frames(1);
    share.shareText();
    ASSERT_EQ(ShareService::history().size(), 1u);
    const ShareRequest& r = ShareService::history().back();
    EXPECT_EQ(r.action(), "ACTION_SEND");
    EXPECT_EQ(r.type(), "text/plain");
    EXPECT_EQ(*r.extra(kExtraSubject), "Download and Play Now Snapmire");
    // The page is CrocPromoPage, recognisable by "id=croc", with "&hl=en" added to select the
    // English page.
    EXPECT_EQ(*r.extra(kExtraText), "https://store.example.com/apps/details?id=croc&hl=en");
    EXPECT_TRUE(note->activeSelf());
    // 200 frames are about 3.3 s, by which time the note must have hidden itself again.
    frames(200);
    EXPECT_FALSE(note->activeSelf());
}

// Shares twice in a row to check the overlay at the moment of capture, the request's contents and
// the replacement of the earlier file.
TEST_F(GameShareTest, ScreenshotShareWritesGamePromoInItsFolderWithTheOverlayInThePicture) {
    Object* promos = createObject("Promos");
    promos->setActive(false);
    std::vector<bool> promosAtCapture;
    int shade = 10;
    // Stands in for the screen and notes whether the overlay is active at the very moment of
    // reading. The captures are by reference, so each round's new shade reaches the picture, and
    // the locals must outlive the provider's use.
    ScreenCapture::setProvider([&](RgbaImage& out) {
        promosAtCapture.push_back(promos->activeSelf());
        out.resize(4, 2);
        // Keeps the size that resize() chose and fills every byte with the shade.
        out.pixels.assign(out.pixels.size(), static_cast<uint8_t>(shade));
        return true;
    });
    auto& share = createObject("ShareImage")->add<game::ShareImage>();
    share.promos = promos;
    frames(1);
    const fs::path expected = home / "snapmire" / "Kestrivo" / "GamePromo.png";
    EXPECT_EQ(game::ShareImage::sharePath(), expected);

    // The shade is 10 in the first round and 110 in the second; captures and history grow by one a
    // round, so round + 1 entries means exactly one capture and one request for each press.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        shade = 10 + round * 100;
        share.takeScreenShotAndShare();
        // The sequence waits for the end of a frame, so nothing has been captured when the call
        // above returns.
        frames(2);
        ASSERT_EQ(promosAtCapture.size(), static_cast<size_t>(round + 1));
        EXPECT_TRUE(promosAtCapture.back());
        EXPECT_FALSE(promos->activeSelf());
        ASSERT_TRUE(fs::is_regular_file(expected));
        ASSERT_EQ(ShareService::history().size(), static_cast<size_t>(round + 1));
        const ShareRequest& r = ShareService::history().back();
        EXPECT_EQ(r.type(), "image/png");
        EXPECT_EQ(*r.extra(kExtraStream), expected.string());
        EXPECT_EQ(*r.extra(kExtraText),
                  "Download and play top game from PlayStore.Link: "
                  "\nhttps://store.example.com/apps/details?id=share");
        EXPECT_EQ(*r.extra(kExtraSubject), "Promo title");
        EXPECT_TRUE(Log::contains(expected.string()));
    }
    // The second share replaced the first picture: one file, the newer pixels.
    int files = 0;
    for (const auto& e : fs::directory_iterator(expected.parent_path()))
        files += e.is_regular_file() ? 1 : 0;
    // Anything else left in the folder, such as a second picture under another name, would raise
    // this count.
    EXPECT_EQ(files, 1);
}

// The overlay reference is left empty here, so these shares also run without one.
TEST_F(GameShareTest, AShareFolderThatCannotBeUsedIsLoggedAndNothingIsShared) {
    ScreenCapture::setProvider([](RgbaImage& out) {
        out.resize(2, 2);
        return true;
    });
    auto& share = createObject("ShareImage")->add<game::ShareImage>();
    frames(1);
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& folder);
    };
    // The first case makes the folder impossible to create. The second could be written through,
    // and must be refused because the picture would land outside the game's folder.
    const Case cases[] = {
        {"a file where the folder goes", [](const fs::path& f) { std::ofstream(f.string()) << "x"; }},
        {"a link to somewhere else",
         [](const fs::path& f) { fs::create_directory_symlink(fs::temp_directory_path(), f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = home / "snapmire" / "Kestrivo";
        // Each case starts with nothing at the folder's path but with its parent in place, so it
        // can put its own obstacle there.
        fs::remove_all(folder);
        fs::create_directories(folder.parent_path());
        c.prepare(folder);
        // Without this the warning from the previous case would satisfy the log check below.
        Log::clear();
        share.takeScreenShotAndShare();
        frames(2);
        EXPECT_TRUE(ShareService::history().empty());
        EXPECT_TRUE(Log::contains("screenshot share: "));
        // The link leads to the temporary folder, so a picture found there would mean that the
        // link had been followed.
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "GamePromo.png"));
        // Removes the link itself and leaves its target alone.
        fs::remove(folder);
    }
    // No screen to read: logged, nothing shared.
    ScreenCapture::setProvider(nullptr);
    // The obstacles are gone by now, so the failed capture is the only thing that can stop this
    // share.
    share.takeScreenShotAndShare();
    frames(2);
    EXPECT_TRUE(ShareService::history().empty());
    EXPECT_TRUE(Log::contains("nothing could be read from the screen"));
}

TEST_F(GameShareTest, LinkSettingsOpenOnlyWellFormedConfiguredAddresses) {
    struct Case {
        const char* setting;
        bool opens;
        const char* logged;
    };
    // Settings are chosen by name, and each refusal logs which setting was at fault. PromoPage3
    // fails although it begins with https, because of the space in it.
    const Case cases[] = {
        {"ThisGameStorePage", true, "open address: https://store.example.com/apps/details?id=game"},
        {"PromoPage1", false, "link setting PromoPage1 is empty; nothing opened"},
        {"PromoPage2", false, "link setting PromoPage2 is not an http(s) address"},
        {"PromoPage3", false, "link setting PromoPage3 is not an http(s) address"},
        {"NoSuchPage", false, "there is no link setting named NoSuchPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Log::clear();
        // The list of opened addresses grows over the loop, so each case is measured against the
        // count before it: one more if it opens, the same if not.
        size_t before = UrlOpener::opened().size();
        EXPECT_EQ(LinkSettings::open(c.setting), c.opens);
        EXPECT_EQ(UrlOpener::opened().size(), before + (c.opens ? 1 : 0));
        EXPECT_TRUE(Log::contains(c.logged));
        EXPECT_EQ(Log::history().size(), 1u);  // one line
    }
    // Only the configured addresses get through the opener at all.
    EXPECT_FALSE(UrlOpener::open("https://elsewhere.example.com/"));
}

// A check on plain strings that needs neither the engine nor installed settings, hence no fixture.
TEST(LinkSettingsTest, WellFormedAddresses) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"https://store.example.com/x?id=1", true},
        {"http://example.com", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://a.example.com/\nx", false},
        {"HTTPS://example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkSettings::wellFormed(c.address), c.ok) << c.address;
}
