// Registers the bindable operations of the crocodile store.
#pragma once

namespace game {
void registerStoreOperations();
}
