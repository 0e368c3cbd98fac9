// Registers the bindable operations of the ad and share components.
#pragma once

namespace game {
void registerAdsOperations();
}
