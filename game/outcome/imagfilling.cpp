#include "game/outcome/imagfilling.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"

namespace game {

engine::Ref<imagfilling> imagfilling::img;
bool imagfilling::ff = false;

namespace {
const bool kResetRegistered = [] {
    engine::onProcessReset([] {
        imagfilling::img.reset();
        imagfilling::ff = false;
    });
    return true;
}();
}  // namespace

void imagfilling::onCreate() {
    img = this;
}

void imagfilling::start() {
    if (engine::Image* i = img1.get()) i->setFillAmount(0.f);
    if (engine::Image* i = img2.get()) i->setFillAmount(0.f);
}

void imagfilling::update() {
    engine::Image* first = img1.get();
    engine::Image* second = img2.get();
    if (!first || !second) return;
    const float step = kFillPerSecond * engine::Time::deltaTime();
    if (first->fillAmount() < 1.f) first->setFillAmount(first->fillAmount() + step);
    if (first->fillAmount() == 1.f && second->fillAmount() < 1.f)
        second->setFillAmount(second->fillAmount() + step);
    if (second->fillAmount() == 1.f) ff = true;
}

}  // namespace game
