/*
 * Builds the ad manager and the share note, and reads and installs the store links. Both data
 * readers fill a complete local value before they hand anything on, so an error halfway leaves no
 * half-filled manager or link set. They differ in where a DataError ends: addAdsManager and
 * installLinkSettings catch and log it, while readLinkSettings lets it through to its caller.
 */
#include "content/scenes/ad_content.h"

#include "content/scenes/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_manager.h"
#include "game/ads/share_app.h"

namespace content {

namespace {
constexpr char kAdsFile[] = "ads.json";
constexpr char kLinksFile[] = "links.json";

// Holds the values between reading and building. The default sizes never reach a manager, since a
// missing field throws before the object is made.
struct AdSettings {
    bool isTestAds = false;
    std::string AppID, bannerTopL, bannerTopR, bannerBottomL, bannerBottomR, InterstitalID, TestBannerID,
        TestInterstitalID;
    int largeBannerWidth = 280, largeBannerHeight = 250;
};
}  // namespace

void addAdsManager() {
    AdSettings settings;
    try {
        DataFile file = DataFile::load(kAdsFile);
        DataField root = file.root();
        settings.isTestAds = root["isTestAds"].boolean();
        settings.AppID = root["AppID"].text();
        settings.bannerTopL = root["bannerTopL"].text();
        settings.bannerTopR = root["bannerTopR"].text();
        settings.bannerBottomL = root["bannerBottomL"].text();
        settings.bannerBottomR = root["bannerBottomR"].text();
        settings.InterstitalID = root["InterstitalID"].text();
        settings.TestBannerID = root["TestBannerID"].text();
        settings.TestInterstitalID = root["TestInterstitalID"].text();
        // Both limits are inclusive: 32 and 1280 pass, while 1281 or 300.5 throws and the scene
        // gets no manager.
        settings.largeBannerWidth = root["largeBannerWidth"].integer(32, 1280);
        settings.largeBannerHeight = root["largeBannerHeight"].integer(32, 720);
    } catch (const DataError& e) {
        engine::Log::error("no ad manager in this scene: ", e.what());
        return;
    }
    // Reached only when every field was read, so a failure leaves no empty AdsManager object
    // behind.
    auto& m = engine::createObject("AdsManager")->add<game::AdsManager>();
    m.isTestAds = settings.isTestAds;
    m.AppID = settings.AppID;
    m.bannerTopL = settings.bannerTopL;
    m.bannerTopR = settings.bannerTopR;
    m.bannerBottomL = settings.bannerBottomL;
    m.bannerBottomR = settings.bannerBottomR;
    m.InterstitalID = settings.InterstitalID;
    m.TestBannerID = settings.TestBannerID;
    m.TestInterstitalID = settings.TestInterstitalID;
    m.largeBannerWidth = settings.largeBannerWidth;
    m.largeBannerHeight = settings.largeBannerHeight;
}

void addShareApp(engine::Object& object) {
    using namespace engine;
    auto& share = object.add<game::ShareApp>();
    Object* canvas = createObject("ShareNoteCanvas");
    canvas->add<Canvas>().sortOrder = 90;
    Object* note = createObject("Note", canvas);
    note->add<UiRect>().pin({0.5f, 0.f}, {0.f, 60.f}, {560.f, 56.f});
    Image& back = note->add<Image>();
    back.color = {0.f, 0.f, 0.f, 0.7f};
    back.cornerRadius = 18.f;
    Object* label = createObject("Text", note);
    Text& text = label->add<Text>();
    text.text = "Link copied - paste it to share the game";
    text.fontSize = 24.f;
    text.alignment = UiTextAlign::Center;
    // The note starts hidden. The pointer set below is the only link made here between the share
    // component and the note, which sits on its own canvas and not under `object`.
    note->setActive(false);
    share.note = note;
}

// Every field is required. A link meant to stay blank must be written as an empty string, since a
// missing key or a null throws.
game::contracts::LinkSettings readLinkSettings() {
    DataFile file = DataFile::load(kLinksFile);
    DataField root = file.root();
    game::contracts::LinkSettings s;
    s.ThisGameStorePage = root["ThisGameStorePage"].text();
    s.DeveloperPage = root["DeveloperPage"].text();
    s.PromoPage1 = root["PromoPage1"].text();
    s.PromoPage2 = root["PromoPage2"].text();
    s.PromoPage3 = root["PromoPage3"].text();
    s.CrocPromoPage = root["CrocPromoPage"].text();
    s.SharePromoPage = root["SharePromoPage"].text();
    s.SharePromoTitle = root["SharePromoTitle"].text();
    return s;
}

void installLinkSettings() {
    try {
        // The read finishes before install is called, so a DataError skips this install and the
        // handler puts in default settings instead.
        game::contracts::LinkSettings::install(readLinkSettings());
    } catch (const DataError& e) {
        engine::Log::error("no store links: ", e.what());
        game::contracts::LinkSettings::install({});
    }
}

}  // namespace content
