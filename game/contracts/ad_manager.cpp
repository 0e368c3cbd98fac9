#include "game/contracts/ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "game/contracts/latest.h"
#include "game/contracts/result_fill.h"

namespace game::contracts {

bool ResultFill::ff = false;

namespace {
const bool kResetRegistered = [] {
    engine::onProcessReset([] { ResultFill::ff = false; });
    return true;
}();
}  // namespace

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
