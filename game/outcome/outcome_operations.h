// Registers the bindable operations of the level result.
#pragma once

namespace game {
void registerOutcomeOperations();
}
