/*
 * Calls each component's own registration in turn, so start-up code needs one call for all four
 * operation tables.
 */
#include "game/ads/ads_operations.h"

#include "game/ads/ads_manager.h"
#include "game/ads/demo_script.h"
#include "game/ads/share_app.h"
#include "game/ads/share_image.h"

namespace game {

void registerAdsOperations() {
    AdsManager::registerOperations();
    DemoScript::registerOperations();
    ShareApp::registerOperations();
    ShareImage::registerOperations();
}

}  // namespace game
