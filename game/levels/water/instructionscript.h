// instructionscript: the camera hints. They show until the player first locks the follow camera
// and then stay hidden for the rest of the run, until a level 3 start brings them back.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class instructionscript : public engine::Component {
  public:
    std::array<engine::ObjectRef, 3> a;

    // The hints have been dismissed (process-wide, survives scene loads).
    static bool ins;
    static engine::Ref<instructionscript> inn;

    void start() override;
    void update() override;
    // The follow camera was locked: hide the hints for good.
    void cli();
    // The follow camera was unlocked: show the first two hints.
    void cli11();

  private:
    void show(bool h0, bool h1, bool h2);
};

}  // namespace game
