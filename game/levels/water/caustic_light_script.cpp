/*
 * Steps the light's cookie through the frames on a repeating timer that start sets up.
 */
#include "game/levels/water/caustic_light_script.h"

#include "engine/render/light.h"

namespace game {

void CausticLightScript::start() {
    if (engine::Light* light = causticsLight.get()) light->setEnabled(true);
    if (!frames.empty() && fps > 0) invokeRepeating("NextFrame", 0.f, 1.f / static_cast<float>(fps));
}

void CausticLightScript::NextFrame() {
    if (frames.empty()) return;
    index = (index + 1) % static_cast<int>(frames.size());
    // The remainder of a negative index stays negative, so -3 with 4 frames gives -2 and restarts
    // at 0.
    if (index < 0) index = 0;
    if (engine::Light* light = causticsLight.get()) light->cookie = frames[static_cast<size_t>(index)];
}

}  // namespace game
