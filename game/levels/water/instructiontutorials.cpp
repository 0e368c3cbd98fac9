/*
 * Steps through the tutorial pages, the first opening one second after start and the rest on later
 * calls, until fiveone closes the overlay and hands over to the director.
 */
#include "game/levels/water/instructiontutorials.h"

#include "engine/core/object.h"
#include "game/levels/water/manage.h"

namespace game {

void instructiontutorials::start() {
    invoke("firstone", 1.f);
}

// Either index may be -1 for no page. Only the named page is hidden, so the steps must run in
// order.
void instructiontutorials::page(int hide, int show) {
    if (hide >= 0)
        if (engine::Object* o = tutorials[static_cast<size_t>(hide)].get()) o->setActive(false);
    if (show >= 0)
        if (engine::Object* o = tutorials[static_cast<size_t>(show)].get()) o->setActive(true);
}

void instructiontutorials::firstone() {
    page(-1, 0);
}
void instructiontutorials::secondone() {
    page(0, 1);
}
void instructiontutorials::thirdone() {
    page(1, 2);
}
void instructiontutorials::fourthone() {
    page(2, 3);
}

void instructiontutorials::fiveone() {
    page(3, -1);
    if (engine::Object* o = tgm.get()) o->setActive(false);
    if (manage* director = manage::mg.get()) director->disanim();
}

}  // namespace game
