/*
 * Answers the bot's questions about the screen by looking scene objects up by path on each call,
 * so nothing is cached between frames. A missing object or component becomes null, false, empty
 * text or a fallback value. The health, stamina and control queries build on the generic lookups,
 * and the crocodile's state joins the player's transform with the active rig's animator.
 */
#include "app/bot/screen_view.h"

#include <cstdlib>

#include "app/bot/pilot_hud.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace app::bot {

namespace paths = content::paths;

const engine::Object* ScreenView::at(std::string_view path) const {
    return engine_.world().findPath(path);
}

bool ScreenView::active(std::string_view path) const {
    const engine::Object* o = at(path);
    return o && o->activeInHierarchy();
}

bool ScreenView::shown(std::string_view path) const {
    const engine::Object* o = at(path);
    if (!o || !o->activeInHierarchy()) return false;
    const auto* canvas = o->get<engine::Canvas>();
    return canvas && canvas->enabled();
}

std::string ScreenView::text(std::string_view path) const {
    const engine::Object* o = at(path);
    const auto* t = o ? o->get<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

int ScreenView::number(std::string_view path, int fallback) const {
    const std::string s = text(path);
    if (s.empty()) return fallback;
    // The number must run to the end of the text: "12" gives 12, while "12/30" stops at the slash
    // and gives the fallback.
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<int>(n) : fallback;
}

int ScreenView::hudNumber(std::string_view path) const {
    // Qualified because the member of the same name hides the free function here.
    return app::bot::hudNumber(engine_.world(), path);
}

float ScreenView::bar(std::string_view path, float otherwise) const {
    const engine::Object* o = at(path);
    const auto* s = o ? o->get<engine::Slider>() : nullptr;
    return s ? s->value() : otherwise;
}

float ScreenView::health() const {
    // A missing bar reads as full, so the water pilot does not turn hungry for lack of one.
    return bar(paths::kHudHealthBar, 1.f);
}

float ScreenView::stamina() const {
    return bar(paths::kHudStamina, 0.f);
}

int ScreenView::counters() const {
    return hudCounters(engine_.world());
}

bool ScreenView::controlsOn() const {
    return shown(paths::kControls);
}

bool ScreenView::playing() const {
    return controlsOn() && active(paths::kHudTimeButtons);
}

// The rig the level shows: the active one of the player's three crocodiles.
const engine::Animator* ScreenView::shownRig() const {
    for (int n = 1; n <= 3; ++n)
        if (const engine::Object* rig = at(paths::crocodileRig(n)); rig && rig->activeInHierarchy())
            return rig->get<engine::Animator>();
    return nullptr;
}

bool ScreenView::crocodile(Crocodile& out) const {
    const engine::Object* player = at(paths::kPlayer);
    if (!player) return false;
    // Clears flags left from an earlier call; on the false return above, `out` stays untouched.
    out = Crocodile{};
    out.position = player->transform().position();
    const float x = player->transform().eulerAngles().x;
    // Euler angles that wrap past 180 become negative: 350 turns into -10, a nose slightly up.
    out.pitch = x > 180.f ? x - 360.f : x;
    if (const engine::Animator* anim = shownRig()) {
        // On land the death is a held state; under water a one-off the trigger starts.
        out.dying = anim->getBool("death") || anim->getTrigger("SwimDeath") || anim->isInState("swimDeath");
        out.celebrating = anim->getBool("wonkr");
        // The pending trigger counts too, so a meal shows before its state is entered.
        out.eating = anim->isInState("TornBite") || anim->getTrigger("TornBite");
    }
    return true;
}

}  // namespace app::bot
