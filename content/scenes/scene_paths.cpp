/*
 * Builds the scene paths that contain a number, and holds the table that pairs fixed paths with
 * the scenes they are built in. The numbered paths are joined at run time because their numbers
 * are arguments, while the header's constants are complete at compile time. The level paths nest:
 * a tile's path starts with its page's, and a page's with its environment's, so a changed prefix
 * reaches the deeper paths too. The numbers are not checked, so one with no object behind it still
 * gives a well-formed path.
 */
#include "content/scenes/scene_paths.h"

#include "game/state/scene_names.h"

namespace content::paths {

namespace scenes = game::state::scenes;

namespace {
// The number is written in plain decimal without padding: parent "/LevelCanvas", prefix "ENV" and
// n 2 give "/LevelCanvas/ENV2".
std::string child(std::string parent, const char* prefix, int n) {
    return parent + "/" + prefix + std::to_string(n);
}
}  // namespace

std::string crocodileRig(int crocodile) {
    return child(kPlayer.str(), kCrocodileRigPrefix, crocodile);
}

std::string storeStand(int crocodile) {
    return child(kStoreStage.str(), kStandPrefix, crocodile);
}

// The number falls in the middle of this path, so child() does not fit: scheme 3 gives
// "/CrocodileCanvas/Prices1/Croc2Price3/Price/Text".
std::string croc2SchemePriceText(int scheme) {
    return (kCrocodileCanvas / "Prices1").str() + "/Croc2Price" + std::to_string(scheme) + "/Price/Text";
}

std::string levelEnvironment(int env) {
    return child(kLevelCanvas.str(), kEnvironmentPrefix, env);
}

std::string levelPage(int env, int page) {
    return child(levelEnvironment(env), kPagePrefix, page);
}

// Environment 2, page 1 and level 5 give "/LevelCanvas/ENV2/Page1/Level5".
std::string levelTile(int env, int page, int level) {
    return child(levelPage(env, page), kLevelPrefix, level);
}

std::span<const Entry> all() {
    // Static, because the returned span only points at the array. Each path is likewise a view of
    // a constant's characters; a temporary string from levelTile() would be gone by the time the
    // table is read. A path in both level scenes needs a row for each, and a new constant joins
    // the table only by a row added here.
    static const Entry entries[] = {
        // Both level scenes.
        {kHud, scenes::kLandLevel},
        {kHud, scenes::kWaterLevel},
        {kHudCoins, scenes::kLandLevel},
        {kHudCoins, scenes::kWaterLevel},
        {kHudHealthBar, scenes::kLandLevel},
        {kHudHealthBar, scenes::kWaterLevel},
        {kHudLowHealth, scenes::kLandLevel},
        {kHudLowHealth, scenes::kWaterLevel},
        {kHudTarget, scenes::kLandLevel},
        {kHudTarget, scenes::kWaterLevel},
        {kHudStars, scenes::kLandLevel},
        {kHudStars, scenes::kWaterLevel},
        {kHudTimeButtons, scenes::kLandLevel},
        {kHudTimeButtons, scenes::kWaterLevel},
        {kHudPause, scenes::kLandLevel},
        {kHudPause, scenes::kWaterLevel},
        {kHudHand, scenes::kLandLevel},
        {kHudHand, scenes::kWaterLevel},
        {kHudBadMove, scenes::kLandLevel},
        {kHudBadMove, scenes::kWaterLevel},
        {kControls, scenes::kLandLevel},
        {kControls, scenes::kWaterLevel},
        {kPlayer, scenes::kLandLevel},
        {kPlayer, scenes::kWaterLevel},
        {kPlayerPlayCamera, scenes::kLandLevel},
        {kPlayerPlayCamera, scenes::kWaterLevel},
        {kPlayerIntroCamera, scenes::kLandLevel},
        {kPlayerIntroCamera, scenes::kWaterLevel},
        {kEndCanvas, scenes::kLandLevel},
        {kEndFailed, scenes::kLandLevel},
        {kEndComplete, scenes::kLandLevel},
        {kEndSuccess, scenes::kLandLevel},
        {kEndStar1, scenes::kLandLevel},
        {kEndStar2, scenes::kLandLevel},
        {kEndStar3, scenes::kLandLevel},
        {kEndComplete, scenes::kWaterLevel},
        {kEndStar3, scenes::kWaterLevel},
        {kPauseCanvas, scenes::kLandLevel},
        {kPauseCanvas, scenes::kWaterLevel},
        {kPauseWaitCanvas, scenes::kLandLevel},
        {kPauseWaitCanvas, scenes::kWaterLevel},
        // Land only.
        {kHudStamina, scenes::kLandLevel},
        {kHudKillRemainingText, scenes::kLandLevel},
        {kHudKillTargetText, scenes::kLandLevel},
        {kHudIntroTexts, scenes::kLandLevel},
        // Water only.
        {kHudFishRemaining, scenes::kWaterLevel},
        {kHudDiverBar, scenes::kWaterLevel},
        {kHudSharkBar, scenes::kWaterLevel},
        // The main menu.
        {kStartCanvas, scenes::kMainMenu},
        {kStartSettingPanel, scenes::kMainMenu},
        {kCrocodileCanvas, scenes::kMainMenu},
        {kCroc2PriceText, scenes::kMainMenu},
        {kEnvCanvas, scenes::kMainMenu},
        {kLevelCanvas, scenes::kMainMenu},
        {kQuitCanvas, scenes::kMainMenu},
        {kLoadingCanvas, scenes::kMainMenu},
        {kStoreStage, scenes::kMainMenu},
        // The reward scene.
        {kRewardCanvas, scenes::kReward},
        {kRewardBalanceValue, scenes::kReward},
        {kRewardWinPanel, scenes::kReward},
        {kRewardLosePanel, scenes::kReward},
    };
    return entries;
}

}  // namespace content::paths
