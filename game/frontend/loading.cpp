#include "game/frontend/loading.h"

#include "engine/core/engine.h"
#include "engine/kits/tween/tween.h"
#include "game/state/scene_names.h"

namespace game {

Loading::Loading() : sceneToLoad(state::scenes::kMainMenu) {}

void Loading::start() {
    // A paused level may have sent us here: time must run for the bar and the delayed calls.
    engine::Time::setTimeScale(1.f);
    async = engine::Scenes::loadAsync(sceneToLoad);
    if (async) async->allowSwitch = false;
    _Loading();
}

void Loading::_Loading() {
    engine::Tween* tween = engine::Tween::instance();
    if (!async || !tween) return;
    float progress = async->progress;
    float target = progress < 0.9f ? progress : 1.f;
    // Without a bar the animation has nothing to move, but its second still paces the steps.
    engine::Tween::Id id =
        fillImag.get() ? tween->fillAmount(fillImag, target, 1.f)
                       : tween->value([] { return 0.f; }, [](float) {}, [] { return true; }, 0.f, 1.f);
    engine::Ref<Loading> self(this);
    if (progress < 0.9f) {
        tween->onComplete(id, self, [self] {
            if (Loading* l = self.get()) l->invoke("_Loading", 0.5f);
        });
    } else {
        tween->onComplete(id, self, [self] {
            if (Loading* l = self.get(); l && l->async) l->async->allowSwitch = true;
        });
    }
}

}  // namespace game
