#include "content/scenes/scene_list.h"

#include "content/scenes/ad_content.h"
#include "content/scenes/creature_sheet_scene.h"
#include "content/scenes/frontend_scenes.h"
#include "content/scenes/level_records.h"
#include "content/scenes/level_scenes.h"
#include "content/sounds/game_sounds.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/ads/ads_operations.h"
#include "game/frontend/frontend_operations.h"
#include "game/levels/land/land_operations.h"
#include "game/levels/water/water_operations.h"
#include "game/outcome/outcome_operations.h"
#include "game/outcome/reward_operations.h"
#include "game/pause_camera/pause_operations.h"
#include "game/state/scene_names.h"
#include "game/store/store_operations.h"

namespace content {

void registerGame(engine::SceneManager& scenes) {
    addGameSounds();
    // The level counts come first: the level buttons' operations are made from them. A broken level
    // file leaves them out; the menu then stops on its error screen naming the file.
    try {
        level::installLevelCounts();
    } catch (const DataError& e) {
        engine::Log::error("no level counts: ", e.what());
    }
    game::registerFrontendOperations();
    game::registerStoreOperations();
    game::registerRewardOperations();
    game::registerWaterOperations();
    game::registerLandOperations();
    game::registerOutcomeOperations();
    game::registerPauseOperations();
    game::registerAdsOperations();
    installLinkSettings();

    namespace names = game::state::scenes;
    // Build positions: the splash first (the app starts there), the main menu at 1.
    scenes.add(names::kSplash, buildSplashScene);
    scenes.add(names::kMainMenu, buildMainMenuScene);
    scenes.add(names::kLoading, buildLoadingScene);
    scenes.add(names::kLandLevel, buildLandLevelScene);
    scenes.add(names::kWaterLevel, buildWaterLevelScene);
    scenes.add(names::kReward, buildRewardScene);
    // Not part of the game's flow: the sheet of every creature, for ./x shots.
    scenes.add(kCreatureSheetScene, buildCreatureSheetScene);
}

}  // namespace content
