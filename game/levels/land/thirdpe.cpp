#include "game/levels/land/thirdpe.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/ui/slider.h"
#include "game/levels/water/manage.h"

namespace game {

engine::Ref<thirdpe> thirdpe::th;
bool thirdpe::win1 = false;

namespace {
SNAPMIRE_RESET_WITH_PROCESS(thirdpe::th, thirdpe::win1);

// Moves the director's health bar; the slider clamps the result to 0..1.
void changeHealth(float delta) {
    manage* director = manage::manageobject.get();
    if (!director) return;
    if (engine::Slider* bar = director->mainSlider.get()) bar->setValue(bar->value() + delta);
}
}  // namespace

void thirdpe::onCreate() {
    th = this;
}

void thirdpe::HealthRefil() {
    changeHealth(0.1f);
}

void thirdpe::HealthDamage() {
    changeHealth(-0.2f);
}

void thirdpe::HealthDamageBySnake(float dam_) {
    changeHealth(-dam_);
}

}  // namespace game
