// Registers the bindable operations of the reward screen.
#pragma once

namespace game {
void registerRewardOperations();
}
