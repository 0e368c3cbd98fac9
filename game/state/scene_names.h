// The names of the scenes the game loads.
#pragma once

namespace game::state::scenes {

// The scene the app starts with (build position 0): the splash screen.
inline constexpr char kSplash[] = "Splash";
inline constexpr int kSplashBuildIndex = 0;
// The main menu: start screen, settings, crocodile store, environment choice, level selection.
inline constexpr char kMainMenu[] = "PlayScreen1";
// The level scene of Beach, Forest and Jungle.
inline constexpr char kLandLevel[] = "Game4";
// The level scene of Water.
inline constexpr char kWaterLevel[] = "Game6";
// The reward screen after a won or lost level.
inline constexpr char kReward[] = "GAME5";
// Loads the main menu in the background behind a fill bar.
inline constexpr char kLoading[] = "Loading";

}  // namespace game::state::scenes
