/*
 * Runs the screenshot share as a sequence that suspends once, until the end of the frame, and then
 * captures, saves and shares without another wait. Each stage gates the next: a failed capture,
 * folder check or write logs a warning and ends the sequence before a share request is built. The
 * note is touched only after the share service has accepted the request, and a delayed call by
 * name takes it down again.
 */
#include "game/ads/share_image.h"

#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/app_services/application.h"
#include "engine/kits/app_services/screen_capture.h"
#include "engine/kits/share/share_service.h"
#include "game/contracts/link_settings.h"

namespace game {

namespace fs = std::filesystem;

fs::path ShareImage::sharePath() {
    return engine::Application::persistentDataPath() / kFolder / kFileName;
}

void ShareImage::setPromos(bool on) {
    if (engine::Object* p = promos.get()) p->setActive(on);
}

void ShareImage::takeScreenShotAndShare() {
    startSequence(takeScreenshotAndSave());
}

namespace {
// The share folder, made if needed; false (with the reason) when it cannot be used.
bool prepareFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    // symlink_status looks at the link itself instead of its target. This has to come before
    // create_directories, which would accept a link to an existing folder. A folder that does not
    // exist yet passes and is made below.
    if (fs::is_symlink(fs::symlink_status(folder, ec))) {
        why = folder.string() + " is a link; the picture is written only into the game's own folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        why = folder.string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        why = folder.string() + " is not a folder";
        return false;
    }
    return true;
}
}  // namespace

engine::Sequence ShareImage::takeScreenshotAndSave() {
    // The overlay is drawn with the frame, and the frame is read after it is drawn.
    setPromos(true);
    co_await engine::waitEndOfFrame();
    setPromos(true);
    engine::RgbaImage picture;
    bool captured = engine::ScreenCapture::capture(picture);
    // Taken down before the result is tested, so a failed capture does not leave the overlay on
    // screen.
    setPromos(false);
    if (!captured) {
        engine::Log::warning("screenshot share: nothing could be read from the screen; nothing shared");
        co_return;
    }
    fs::path path = sharePath();
    std::string why;
    // The write is not tried once the folder is refused, so `why` holds the reason of the step
    // that failed.
    if (!prepareFolder(path.parent_path(), why) || !engine::writePng(path, picture, &why)) {
        engine::Log::warning("screenshot share: ", why, "; nothing shared");
        co_return;
    }
    shareScreenshot(path.string());
}

void ShareImage::shareScreenshot(const std::string& path) {
    engine::Log::info(path);
    const contracts::LinkSettings& links = contracts::LinkSettings::current();
    engine::ShareRequest request;
    request.setAction(std::string(engine::kActionSend));
    request.putExtra(engine::kExtraStream, path);
    request.putExtra(engine::kExtraText, std::string(kShareText) + "Link: \n" + links.SharePromoPage);
    request.putExtra(engine::kExtraSubject, links.SharePromoTitle);
    request.setType("image/png");
    if (!engine::ShareService::start(request)) return;
    if (engine::Object* n = note.get()) {
        n->setActive(true);
        // Drops the hide still pending from an earlier share. With 2.5 seconds, shares at 0 and 2
        // would otherwise lose the second note at 2.5 instead of 4.5.
        cancelInvoke("hideNote");
        invoke("hideNote", noteSeconds);
    }
}

void ShareImage::hideNote() {
    if (engine::Object* n = note.get()) n->setActive(false);
}

void ShareImage::registerOperations() {
    engine::OperationRegistry::add<ShareImage>(
        "ShareImage", {{"takeScreenShotAndShare", &ShareImage::takeScreenShotAndShare},
                       {"hideNote", &ShareImage::hideNote}});
}

}  // namespace game
