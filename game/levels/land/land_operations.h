// Registers the bindable operations of the land crocodile's components.
#pragma once

namespace game {
void registerLandOperations();
}
