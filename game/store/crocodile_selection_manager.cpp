/*
 * At start, activates the first crocodile's parent and deactivates the second's; missing entries,
 * null references and absent parents are skipped.
 */
#include "game/store/crocodile_selection_manager.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void CrocodileSelectionManager::start() {
    engine::Object* first = Crocodiles_.size() > 0 ? Crocodiles_[0].get() : nullptr;
    engine::Object* second = Crocodiles_.size() > 1 ? Crocodiles_[1].get() : nullptr;
    if (first && first->parent()) first->parent()->setActive(true);
    if (second && second->parent()) second->parent()->setActive(false);
    // Index 0 is read only when a material exists; without a renderer nothing changes.
    if (first && !materials_.empty())
        if (engine::MeshRenderer* renderer = first->get<engine::MeshRenderer>())
            renderer->material = materials_[0];
}

}  // namespace game
