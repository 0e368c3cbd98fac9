// ShareImage: the screenshot share. It shows a promotional overlay for one frame, captures the
// screen with it, saves the picture as "GamePromo.png" in the folder "Kestrivo" under the app's
// persistent data folder (replacing an earlier one) and shares it with a promotional text.
//
// The file is written only there: a "Kestrivo" that is a link or not a folder is refused. A folder
// or file that cannot be written, or a screen that cannot be read, is reported in the log and
// nothing is shared; the game goes on.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace game {

class ShareImage : public engine::Component {
  public:
    // The promotional overlay, shown only while the screenshot is taken.
    engine::ObjectRef promos;
    // Shown for `noteSeconds` of game time once the platform took the share (after the picture was
    // taken, so it is never in it); may be empty.
    engine::ObjectRef note;
    float noteSeconds = 2.5f;

    static constexpr char kFolder[] = "Kestrivo";
    static constexpr char kFileName[] = "GamePromo.png";
    static constexpr char kShareText[] = "Download and play top game from PlayStore.";

    // For a button: starts the screenshot sequence.
    void takeScreenShotAndShare();

    engine::Sequence takeScreenshotAndSave();
    // Shares the saved picture at `path`.
    void shareScreenshot(const std::string& path);
    // Hides the note again.
    void hideNote();

    // <persistent data folder>/Kestrivo/GamePromo.png.
    static std::filesystem::path sharePath();

    static void registerOperations();

  private:
    void setPromos(bool on);
};

}  // namespace game
