/*
 * Enabling a component adds it to one shared list and disabling removes it; the front entry is the
 * active look.
 */
#include "engine/render/scene_render_settings.h"

#include "engine/render/registry.h"

namespace engine {

namespace {
EnabledList<SceneRenderSettings>& looks() {
    static EnabledList<SceneRenderSettings> list;
    return list;
}
}  // namespace

SceneRenderSettings* SceneRenderSettings::active() {
    return looks().items.empty() ? nullptr : looks().items.front();
}

void SceneRenderSettings::onEnable() {
    looks().add(this, registryIndex_);
}

void SceneRenderSettings::onDisable() {
    // Returned by reference, so the list can rewrite an entry's index.
    looks().remove(registryIndex_, [](SceneRenderSettings* s) -> int& { return s->registryIndex_; });
}

}  // namespace engine
