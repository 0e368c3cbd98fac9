/*
 * Puts mesh renderers in one shared list while they are enabled, which the render system walks for
 * each camera.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/registry.h"

namespace engine {

namespace {
EnabledList<MeshRenderer>& renderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() {
    return renderers().items;
}

void MeshRenderer::onEnable() {
    renderers().add(this, registryIndex_);
}

void MeshRenderer::onDisable() {
    // The last entry moves into the gap, so its stored index must follow it.
    renderers().remove(registryIndex_, [](MeshRenderer* r) -> int& { return r->registryIndex_; });
}

}  // namespace engine
