/*
 * Reads whole numbers out of the HUD's object tree, treating hidden objects as absent. One entry
 * point reads a single path and reports -1 when there is no number; the other walks everything
 * below the HUD root and adds up the counters it finds.
 */
#include "app/bot/pilot_hud.h"

#include <charconv>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace app::bot {

namespace {

int numberOf(const engine::Object& o) {
    const engine::Text* t = o.get<engine::Text>();
    if (!t)
        for (const engine::Object* child : o.children())
            if (child->activeInHierarchy() && (t = child->get<engine::Text>())) break;
    if (!t || t->text.empty()) return -1;
    int value = -1;
    const char* first = t->text.data();
    const char* last = first + t->text.size();
    // The whole text must be a number: "12" gives 12, while "12/20" stops at the slash and gives
    // -1.
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc{} && end == last ? value : -1;
}

int sumRemaining(const engine::Object& o) {
    int sum = 0;
    for (const engine::Object* child : o.children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->name() == "Remaining") {
            // Skips the -1 of an unreadable counter, which would otherwise lower the sum.
            if (int n = numberOf(*child); n > 0) sum += n;
        } else {
            sum += sumRemaining(*child);
        }
    }
    return sum;
}

}  // namespace

int hudNumber(const engine::World& world, std::string_view path) {
    const engine::Object* o = world.findPath(path);
    return o && o->activeInHierarchy() ? numberOf(*o) : -1;
}

int hudCounters(const engine::World& world) {
    const engine::Object* hud = world.findPath("/HUD");
    return hud && hud->activeInHierarchy() ? sumRemaining(*hud) : 0;
}

}  // namespace app::bot
