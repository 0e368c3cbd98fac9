// The ad manager's object and the link settings, built from content data ("ads.json",
// "links.json").
#pragma once

#include "game/contracts/link_settings.h"

namespace engine {
class Object;
}

namespace content {

// Adds an "AdsManager" object with its settings from "ads.json" to the scene being built. Every scene
// that needs ads may carry one: the first to start stays for the whole run, later ones go. Broken
// data leaves the scene without a manager and says why in the log.
void addAdsManager();

// Puts the text share on `object` (the one whose share button calls it), with the short on-screen note
// the desktop shows when the text is on the clipboard.
void addShareApp(engine::Object& object);

// Puts the screenshot share on a "Share" button of `panel` (the reward screen's win panel), with the
// promotional overlay drawn only into the shared picture and a note shown after it, all from
// "share.json". Broken data leaves the panel without the button and says why in the log.
void addScreenshotShare(engine::Object& panel);

// Reads "links.json"; throws DataError naming the file and field.
game::contracts::LinkSettings readLinkSettings();
// Reads and installs the link settings; broken data installs none and says why in the log.
void installLinkSettings();

}  // namespace content
