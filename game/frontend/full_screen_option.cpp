#include "game/frontend/full_screen_option.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace game {

namespace {
// Live options, counted by their enable and disable hooks.
int live = 0;
SNAPMIRE_RESET_WITH_PROCESS(live);
}  // namespace

void FullScreenOption::onEnable() {
    ++live;
}

void FullScreenOption::onDisable() {
    if (live > 0) --live;
}

int FullScreenOption::liveCount() {
    return live;
}

void FullScreenOption::update() {
    if (engine::Input::getKeyDown(engine::Key::F5)) engine::Screen::toggleFullScreen();
}

}  // namespace game
