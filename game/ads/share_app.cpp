/*
 * Builds a plain-text send request from the subject and body and, when the share service accepts
 * it, shows the note and schedules its hiding.
 */
#include "game/ads/share_app.h"

#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/share/share_service.h"
#include "game/contracts/link_settings.h"

namespace game {

ShareApp::ShareApp() : body(inEnglish(contracts::LinkSettings::current().CrocPromoPage)) {}

std::string ShareApp::inEnglish(const std::string& address) {
    // An empty address stays empty instead of becoming a bare "?hl=en". An address ending in
    // "?id=5" becomes "?id=5&hl=en".
    if (address.empty()) return address;
    return address + (address.find('?') == std::string::npos ? "?hl=en" : "&hl=en");
}

void ShareApp::shareText() {
    engine::ShareRequest request;
    request.setAction(std::string(engine::kActionSend));
    request.setType("text/plain");
    request.putExtra(engine::kExtraSubject, subject);
    request.putExtra(engine::kExtraText, body);
    if (!engine::ShareService::start(request)) return;
    if (engine::Object* n = note.get()) {
        n->setActive(true);
        // Drops a hide still pending from an earlier share. With 2.5 seconds, shares at 0 and 2
        // keep the note up until 4.5.
        cancelInvoke("hideNote");
        invoke("hideNote", noteSeconds);
    }
}

void ShareApp::hideNote() {
    if (engine::Object* n = note.get()) n->setActive(false);
}

void ShareApp::registerOperations() {
    constexpr engine::OperationRow<ShareApp> kShareApp[] = {
        {"shareText", &ShareApp::shareText},
        {"hideNote", &ShareApp::hideNote},
    };
    engine::OperationRegistry::add("ShareApp", kShareApp);
}

}  // namespace game
