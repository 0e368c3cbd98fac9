/*
 * Turns a placement name into a call on the manager published last; a request ends quietly at a
 * missing manager or at a name the registry does not know.
 */
#include "game/contracts/ad_manager.h"

#include "engine/core/operation_registry.h"
#include "game/contracts/latest.h"

namespace game::contracts {

AdManager* AdManager::running() {
    return Latest<AdManager>::get();
}

void AdManager::publishAsRunning() {
    Latest<AdManager>::publish(this);
}

void AdManager::request(std::string_view placement) {
    AdManager* manager = running();
    if (!manager) return;
    if (const engine::Operation* op = engine::OperationRegistry::find(*manager, placement))
        engine::OperationRegistry::call(*op, *manager);
}

}  // namespace game::contracts
