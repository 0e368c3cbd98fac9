/*
 * Builds the ad manager object, two kinds of share feature and the store link settings for a
 * scene. The functions that use content data share one order of work: read the whole JSON file
 * into a local struct first, then create objects or install settings, so a DataError halfway
 * through leaves nothing half built. The failure is caught in the adding or installing function,
 * which logs it and carries on without the feature; readLinkSettings alone lets the error out to
 * its caller. The text share reads no data file and has its note's wording in the code.
 */
#include "content/scenes/ad_content.h"

#include "content/scenes/data_file.h"
#include "content/scenes/menu_widgets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_manager.h"
#include "game/ads/share_app.h"
#include "game/ads/share_image.h"

namespace content {

namespace {
constexpr char kAdsFile[] = "ads.json";
constexpr char kLinksFile[] = "links.json";

// Holding place between "ads.json" and the component. The defaults never reach a manager: a
// complete read overwrites each of them, and a failed read returns before the object is made.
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
        // The fields are read without asking first whether they exist, so the file has to supply
        // all of them, the test IDs included even when isTestAds is false.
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
        settings.largeBannerWidth = root["largeBannerWidth"].integer(32, 1280);
        settings.largeBannerHeight = root["largeBannerHeight"].integer(32, 720);
    } catch (const DataError& e) {
        engine::Log::error("no ad manager in this scene: ", e.what());
        return;
    }
    // Created only after the last field has been read; moving it above the try block would leave
    // an unconfigured manager in the scene on broken data.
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
    // Below the promotion canvas's 100, so the promotion wins if both are in one scene.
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
    // Hidden only once its children are in place; the share component keeps the pointer so that it
    // can show the note later.
    note->setActive(false);
    share.note = note;
}

namespace {
constexpr char kShareFile[] = "share.json";

struct ShareLayout {
    engine::Vec2 anchor{1.f}, position{0.f}, size{120.f, 60.f};
    std::string label, title, line, note;
    float overlayHeight = 120.f, noteSeconds = 2.5f;
};

// Throws DataError at the first bad field. Each level also rejects keys it does not know, so a
// misspelt "postion" is reported instead of being ignored; "_comment" is accepted at the top level
// only.
ShareLayout readShareLayout() {
    DataFile file = DataFile::load(kShareFile);
    DataField root = file.root();
    root.allowOnly({"_comment", "button", "overlay", "note"});
    ShareLayout l;
    DataField b = root["button"];
    b.allowOnly({"anchor", "position", "size", "label"});
    l.anchor = b["anchor"].vec2();
    // The vector is read without limits, so they are checked here: {1, 0} passes, {1.2, 0} is
    // refused.
    if (l.anchor.x < 0.f || l.anchor.x > 1.f || l.anchor.y < 0.f || l.anchor.y > 1.f)
        b["anchor"].fail("expected fractions of the panel from 0 to 1");
    l.position = b["position"].vec2();
    l.size = b["size"].vec2();
    // Both sides need at least 40, but the upper limits differ: 120 x 60 passes, 120 x 30 is too
    // low and 300 x 240 too tall.
    if (l.size.x < 40.f || l.size.y < 40.f || l.size.x > 400.f || l.size.y > 200.f)
        b["size"].fail("expected at least 40 and at most 400 x 200 reference pixels");
    l.label = b["label"].text();
    DataField o = root["overlay"];
    o.allowOnly({"title", "line", "height"});
    l.title = o["title"].text();
    l.line = o["line"].text();
    l.overlayHeight = o["height"].number(40.f, 360.f);
    DataField n = root["note"];
    n.allowOnly({"text", "seconds"});
    l.note = n["text"].text();
    l.noteSeconds = n["seconds"].number(0.5f, 10.f);
    return l;
}
}  // namespace

void addScreenshotShare(engine::Object& panel) {
    using namespace engine;
    // Declared outside the try block because the building code below needs it; that code is
    // reached only with a complete layout.
    ShareLayout l;
    try {
        l = readShareLayout();
    } catch (const DataError& e) {
        Log::error("no share button: ", e.what());
        return;
    }
    // The promotion: its own canvas over everything, with the band inactive until a share shows it
    // for the one frame the picture is taken from.
    Object* canvas = createObject("PromoCanvas");
    canvas->add<Canvas>().sortOrder = 100;
    Object* promo = createObject("Promo", canvas);
    // The offset is half the height, so a box placed by its centre rests its lower edge on the
    // anchor: for a height of 120 the offset is 60.
    promo->add<UiRect>().pin({0.5f, 0.f}, {0.f, l.overlayHeight * 0.5f}, {2400.f, l.overlayHeight});
    Image& band = promo->add<Image>();
    band.color = {0.03f, 0.12f, 0.08f, 0.97f};
    band.raycastTarget = false;  // the frame it shows in takes no pointer from the player
    // Title and line are sized as fractions of the band, so a new height in the data scales both.
    // At a height of 120 the title's box is 60 tall and set 38.4 below the top, and the line's is
    // 36 tall and set 28.8 above the bottom.
    Object* title = widgets::node("Title", promo, widgets::kTop, {0.f, -l.overlayHeight * 0.32f},
                                  {1200.f, l.overlayHeight * 0.5f});
    widgets::label(title, "Text", l.title, l.overlayHeight * 0.38f, widgets::kGold);
    Object* line = widgets::node("Line", promo, widgets::kBottom, {0.f, l.overlayHeight * 0.24f},
                                 {1200.f, l.overlayHeight * 0.3f});
    widgets::label(line, "Text", l.line, l.overlayHeight * 0.2f, widgets::kCream);
    promo->setActive(false);

    // A child of the canvas and not of the promotion, so it can be shown while the promotion is
    // inactive.
    Object* note = widgets::node("ShareNote", canvas, widgets::kTop, {0.f, -118.f}, {520.f, 48.f}, false);
    widgets::image(note, {0.f, 0.f, 0.f, 0.7f}, 18.f).raycastTarget = false;
    widgets::label(note, "Text", l.note, 24.f);

    // The caption's size follows the button's height: 60 gives a font size of 25.2.
    Button& b = widgets::button(&panel, "Share", l.label, l.anchor, l.position, l.size, widgets::kOrange, {},
                                l.size.y * 0.42f);
    auto& share = b.object().add<game::ShareImage>();
    share.promos = promo;
    share.note = note;
    share.noteSeconds = l.noteSeconds;
    // The click is bound by text to the object that has just received ShareImage. A rename of the
    // method must be carried over here, since the string is not checked when the code is built.
    b.addClick(b.object(), "ShareImage.takeScreenShotAndShare");
}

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

// The read is the argument of install, so it finishes or throws before install runs, and partly
// read links never get in. On failure a default-built value is installed in place of whatever was
// there before.
void installLinkSettings() {
    try {
        game::contracts::LinkSettings::install(readLinkSettings());
    } catch (const DataError& e) {
        engine::Log::error("no store links: ", e.what());
        game::contracts::LinkSettings::install({});
    }
}

}  // namespace content
