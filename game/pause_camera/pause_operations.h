// Registers the bindable operations of the pause component.
#pragma once

namespace game {
void registerPauseOperations();
}
