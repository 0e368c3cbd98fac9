// Registers the bindable operations of the level director and the components beside it.
#pragma once

namespace game {
void registerWaterOperations();
}
