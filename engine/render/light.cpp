/*
 * Keeps the enabled lights in one function-local static list, made on first use. onEnable() joins
 * it and onDisable() leaves it by the index stored in the light; active() gives the front entry,
 * or null when empty.
 */
#include "engine/render/light.h"

#include "engine/core/object.h"
#include "engine/render/registry.h"

namespace engine {

namespace {
EnabledList<Light>& lights() {
    static EnabledList<Light> list;
    return list;
}
}  // namespace

Vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::active() {
    return lights().items.empty() ? nullptr : lights().items.front();
}

const std::vector<Light*>& Light::allEnabled() {
    return lights().items;
}

void Light::onEnable() {
    lights().add(this, registryIndex_);
}

void Light::onDisable() {
    lights().remove(registryIndex_, [](Light* l) -> int& { return l->registryIndex_; });
}

}  // namespace engine
