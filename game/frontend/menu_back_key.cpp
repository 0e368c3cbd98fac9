/*
 * Turns one back press into one step: the open screens are tested in a fixed order and the first
 * match runs its own back operation.
 */
#include "game/frontend/menu_back_key.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/bus_selection.h"
#include "game/frontend/menu_helpers.h"
#include "game/frontend/play_screen.h"

namespace game {

void MenuBackKey::update() {
    if (engine::UiSystem::backPressed()) goBack();
}

void MenuBackKey::goBack() {
    if (menu::isEnabled(loadingCanvas) && loadingCanvas.get()->object().activeInHierarchy()) return;
    PlayScreen* screen = playScreen.get();
    Bus_Selection* steps = flow.get();
    // PlayScreen::quite() opens the dialog without disabling another canvas, so this test has to
    // come first. Tested later, a press with the level canvas still enabled would step back behind
    // the dialog.
    if (menu::isEnabled(quitCanvas)) {
        if (screen) screen->NoBtn();
    } else if (menu::isActiveSelf(settingPanel) && settingPanel.get()->activeInHierarchy()) {
        if (screen) screen->setingback();
    } else if (menu::isActiveSelf(settingPanel_) && settingPanel_.get()->activeInHierarchy()) {
        if (screen) screen->BackFromSetting();
    } else if (menu::isEnabled(levelCanvas)) {
        if (steps) steps->back();
    } else if (menu::isEnabled(environmentCanvas)) {
        if (steps) steps->Envselectionback();
    } else if (menu::isEnabled(crocodileCanvas)) {
        if (steps) steps->crocback();
    } else if (screen) {
        screen->quite();
    }
}

}  // namespace game
