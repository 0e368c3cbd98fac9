// ShareApp: the text share. It hands a short invitation (a subject and the address of the game's
// store page) to the platform's share mechanism. On the desktop the text goes to the clipboard, and
// the optional `note` object (a short on-screen line such as "Link copied") shows for a moment.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ShareApp : public engine::Component {
  public:
    // The defaults are taken when the component is made; the scene author may override them.
    ShareApp();

    std::string subject = "Download and Play Now Snapmire";
    // The store page `CrocPromoPage` with the store's language set to English.
    std::string body;
    // Shown for `noteSeconds` of game time after a share the platform took; may be empty.
    engine::ObjectRef note;
    float noteSeconds = 2.5f;

    void shareText();
    // Hides the note again.
    void hideNote();

    // `address` with the store's language parameter set to English ("hl=en").
    static std::string inEnglish(const std::string& address);

    static void registerOperations();
};

}  // namespace game
