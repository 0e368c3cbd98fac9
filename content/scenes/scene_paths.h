// Where the objects a player reads and presses sit in the built scenes: the level HUD, the
// on-screen controls, the player's rig, the end, pause and error canvases, the menu's screens and
// the reward panels. Each object's name is spelled here once: the scene builders name the object
// with `name()`, and the autoplay bot and the tests find it with `path()`. A test builds every scene
// and checks that each path here exists, so a renamed object fails a test, not a player or the bot.
//
//   Object* bar = element(paths::kHudHealthBar.name(), hud.root, ...);     // a builder
//   world.findPath(paths::kHudHealthBar)                                   // the bot, a test
//
// Play scripts (text files) keep their literal paths; they run as tests and fail on a stale one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace content::paths {

// A path from the top of a scene, "/HUD/HealthBar", made at compile time from its parent and a
// child's name.
template <size_t N>
struct ScenePath {
    char text[N]{};  // with the terminating 0

    constexpr ScenePath(const char (&path)[N]) {
        for (size_t i = 0; i < N; ++i)
            text[i] = path[i];
    }
    constexpr ScenePath() = default;

    constexpr std::string_view path() const { return {text, N - 1}; }
    constexpr const char* c_str() const { return text; }
    constexpr operator std::string_view() const { return path(); }
    // The object's own name: what follows the last '/'.
    constexpr const char* name() const {
        size_t last = 0;
        for (size_t i = 0; i + 1 < N; ++i)
            if (text[i] == '/') last = i;
        return text + last + 1;
    }
    std::string str() const { return std::string(path()); }
};

// The child `name` of `parent`.
template <size_t N, size_t M>
constexpr ScenePath<N + M> operator/(const ScenePath<N>& parent, const char (&name)[M]) {
    ScenePath<N + M> p;
    size_t at = 0;
    for (size_t i = 0; i + 1 < N; ++i)
        p.text[at++] = parent.text[i];
    p.text[at++] = '/';
    for (size_t i = 0; i < M; ++i)
        p.text[at++] = name[i];
    return p;
}

// ---- Level scenes ("Game4", "Game6"): the HUD
inline constexpr ScenePath kHud{"/HUD"};
inline constexpr auto kHudCoins = kHud / "Coins";
inline constexpr auto kHudHealthBar = kHud / "HealthBar";
// Land only: the stamina bar under the health bar.
inline constexpr auto kHudStamina = kHud / "Stamina";
inline constexpr auto kHudLowHealth = kHud / "LowHealth";
inline constexpr auto kHudTarget = kHud / "Target";
inline constexpr auto kHudStars = kHud / "Stars";
inline constexpr auto kHudTimeButtons = kHud / "TimeButtons";
inline constexpr auto kHudPause = kHudTimeButtons / "Pause";
inline constexpr auto kHudHand = kHud / "Hand";
inline constexpr auto kHudBadMove = kHud / "BadMove";
// Land: the remaining count and the target; the first child of each holds the text.
inline constexpr auto kHudKillCounter = kHud / "KillCounter";
inline constexpr auto kHudKillRemaining = kHudKillCounter / "Remaining";
inline constexpr auto kHudKillRemainingText = kHudKillRemaining / "Text";
inline constexpr auto kHudKillTarget = kHudKillCounter / "Target";
inline constexpr auto kHudKillTargetText = kHudKillTarget / "Text";
// Land: the level's intro texts, one per level ("Intro5").
inline constexpr auto kHudIntroTexts = kHud / "IntroTexts";
// Water: the target bars, each with its "Remaining" and "Total" texts.
inline constexpr auto kHudFishBar = kHud / "FishBar";
inline constexpr auto kHudDiverBar = kHud / "DiverBar";
inline constexpr auto kHudSharkBar = kHud / "SharkBar";
inline constexpr char kRemaining[] = "Remaining";
inline constexpr char kTotal[] = "Total";
inline constexpr auto kHudFishRemaining = kHudFishBar / kRemaining;

// ---- Level scenes: controls, the player's rig, the end and error canvases
inline constexpr ScenePath kControls{"/Controls"};
inline constexpr ScenePath kPlayer{"/Player"};
inline constexpr auto kPlayerPlayCamera = kPlayer / "PlayCamera";
inline constexpr auto kPlayerIntroCamera = kPlayer / "IntroCamera";
// The three crocodile rigs are "/Player/Crocodile1" to "/Player/Crocodile3".
inline constexpr char kCrocodileRigPrefix[] = "Crocodile";
std::string crocodileRig(int crocodile);

inline constexpr ScenePath kEndCanvas{"/EndCanvas"};
inline constexpr auto kEndPanel = kEndCanvas / "Panel";
inline constexpr auto kEndFailed = kEndPanel / "Failed";
inline constexpr auto kEndComplete = kEndPanel / "Complete";
inline constexpr auto kEndSuccess = kEndPanel / "Success";
inline constexpr auto kEndStars = kEndPanel / "Stars";
inline constexpr auto kEndStar1 = kEndStars / "S1";
inline constexpr auto kEndStar2 = kEndStars / "S2";
inline constexpr auto kEndStar3 = kEndStars / "S3";

inline constexpr ScenePath kPauseCanvas{"/PauseCanvas"};
inline constexpr ScenePath kPauseWaitCanvas{"/PauseWaitCanvas"};

// Any scene whose data could not be read shows this instead, with the message in its text.
inline constexpr ScenePath kErrorCanvas{"/ErrorCanvas"};
inline constexpr auto kErrorMessage = kErrorCanvas / "Message";
inline constexpr auto kErrorMessageText = kErrorMessage / "Text";

// ---- The main menu ("PlayScreen1")
inline constexpr ScenePath kStartCanvas{"/StartCanvas"};
inline constexpr auto kStartSettingPanel = kStartCanvas / "SettingPanel";
inline constexpr ScenePath kCrocodileCanvas{"/CrocodileCanvas"};
inline constexpr ScenePath kEnvCanvas{"/EnvCanvas"};
inline constexpr ScenePath kLevelCanvas{"/LevelCanvas"};
inline constexpr ScenePath kQuitCanvas{"/QuitCanvas"};
inline constexpr ScenePath kLoadingCanvas{"/LoadingCanvas"};
// The store's turning stand: "/StoreStage/Stand1" to "/StoreStage/Stand3", one per crocodile.
inline constexpr ScenePath kStoreStage{"/StoreStage"};
inline constexpr char kStandPrefix[] = "Stand";
std::string storeStand(int crocodile);
// The price a store tag shows: crocodile 2's own tag, and the tag of its colour scheme k (2 to 5).
inline constexpr auto kCroc2PriceText = kCrocodileCanvas / "Croc2Price" / "Price" / "Text";
std::string croc2SchemePriceText(int scheme);
// The level selection: "/LevelCanvas/ENV<env>/Page<page>/Level<level>", each tile with its "Lock".
inline constexpr char kEnvironmentPrefix[] = "ENV";
inline constexpr char kPagePrefix[] = "Page";
inline constexpr char kLevelPrefix[] = "Level";
std::string levelEnvironment(int env);
std::string levelPage(int env, int page);
std::string levelTile(int env, int page, int level);

// ---- The reward scene ("GAME5")
inline constexpr ScenePath kRewardCanvas{"/RewardCanvas"};
inline constexpr auto kRewardBalanceValue = kRewardCanvas / "Balance" / "Value";
inline constexpr auto kRewardWinPanel = kRewardCanvas / "WinPanel";
inline constexpr auto kRewardLosePanel = kRewardCanvas / "LosePanel";

// A path above, for a check that walks them all.
struct Entry {
    std::string_view path;
    const char* scene;  // where it is built: "Game4", "Game6", "PlayScreen1", "GAME5"
};
// Every fixed path above with the scene that holds it (level paths once per level scene they are
// in; the patterns by one example each).
std::span<const Entry> all();

}  // namespace content::paths
