// Every key the game keeps in the preference store. Code names a key only through these
// constants, so each key string is spelled once. Unless noted, a key is an integer and an absent
// key reads 0 (0.0 for the two float keys); flags hold only 0 and 1.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/prefs/pref_value.h"

namespace game::state::keys {

// ---- Settings and first run
// 1 once the main menu has started; guards the first-run values.
inline constexpr char kOnlyOnce[] = "OnlyOnce";
// 0 = sound on, 1 = sound off (the listener is paused).
inline constexpr char kSoundOnOff[] = "SoundOnOff";
// Float, 0.0 to 1.0 in steps of 0.25: listener volume.
inline constexpr char kSpeakerVolume[] = "SpeakerVolume";
// Float, 0.0 to 1.0 in steps of 0.25: menu music volume.
inline constexpr char kMusicVolume[] = "MusicVolume";
// 0 = meals and hits buzz the phone or rumble the gamepad (the default), 1 = no vibration.
inline constexpr char kVibrationOff[] = "VibrationOff";

// ---- Environment and level progress (see environments.h for the per-environment keys)
// 1 Beach, 2 Forest, 3 Water, 4 Jungle; 0 before the player has ever chosen.
inline constexpr char kEnv[] = "env";
// Current level of Beach, Forest, Water, Jungle (counted from 1).
inline constexpr char kLevelNumber[] = "LevelNumber";
inline constexpr char kLevelNumber1[] = "LevelNumber1";
inline constexpr char kLevelNumber2[] = "LevelNumber2";
inline constexpr char kLevelNumber3[] = "LevelNumber3";
// Highest unlocked level of Beach, Forest, Water, Jungle; only ever raised.
inline constexpr char kLockNumb[] = "lockNumb";
inline constexpr char kLockNumb1[] = "lockNumb1";
inline constexpr char kLockNumb2[] = "lockNumb2";
inline constexpr char kLockNumb3[] = "lockNumb3";
// Star count (1 to 3) of the last win of each level: "L" + n + "Star" (Beach), "L" + n + "1Star"
// (Forest), "L" + n + "MineStar" (Water); Jungle has none. Environment::starKey names them.
// First-time help shown (1) for level 1 of Beach, of Forest and Jungle (shared), of Water.
inline constexpr char kInsone[] = "insone";
inline constexpr char kInstwo[] = "instwo";
inline constexpr char kInsthree[] = "insthree";

// ---- Coins and rewards
// The coin balance; never below 0.
inline constexpr char kTotalCoins[] = "TotalCoins";
// Coins earned during the current level.
inline constexpr char kTempReward[] = "TempReward";
// Coin and item reward of the last won level.
inline constexpr char kLevelReward[] = "LevelReward";
inline constexpr char kItemReward[] = "ItemReward";
// Running star score: +100, +75 or +50 per win with three, two or one star.
inline constexpr char kScore[] = "score";

// ---- Crocodile store
// The crocodile used in the levels: 1, 2 or 3.
inline constexpr char kMyPlayer[] = "MyPlayer";
// Crocodile 2 and 3 bought.
inline constexpr char kCrocodile2[] = "Crocodile2";
inline constexpr char kCrocodile3[] = "Crocodile3";
// CrocmColork bought means colour scheme k + 1 of crocodile m is owned (scheme 1 is free).
inline constexpr char kCroc1Color1[] = "Croc1Color1";
inline constexpr char kCroc1Color2[] = "Croc1Color2";
inline constexpr char kCroc1Color3[] = "Croc1Color3";
inline constexpr char kCroc1Color4[] = "Croc1Color4";
inline constexpr char kCroc2Color1[] = "Croc2Color1";
inline constexpr char kCroc2Color2[] = "Croc2Color2";
inline constexpr char kCroc2Color3[] = "Croc2Color3";
inline constexpr char kCroc2Color4[] = "Croc2Color4";
inline constexpr char kCroc3Color1[] = "Croc3Color1";
inline constexpr char kCroc3Color2[] = "Croc3Color2";
inline constexpr char kCroc3Color3[] = "Croc3Color3";
inline constexpr char kCroc3Color4[] = "Croc3Color4";
// kCrocColorKeys[m - 1][k - 1] is the key of crocodile m, colour k.
inline constexpr std::array<std::array<const char*, 4>, 3> kCrocColorKeys = {{
    {kCroc1Color1, kCroc1Color2, kCroc1Color3, kCroc1Color4},
    {kCroc2Color1, kCroc2Color2, kCroc2Color3, kCroc2Color4},
    {kCroc3Color1, kCroc3Color2, kCroc3Color3, kCroc3Color4},
}};

// ---- Level-flow flags, set by one scene and cleared by the next
// 1 = the main menu opens on the level selection.
inline constexpr char kModeoneselection[] = "modeoneselection";
// 1 = the Water level selection opens on its third page.
inline constexpr char kSelection[] = "selection";

// ---- Land level counters
// Kills the current land level asks for.
inline constexpr char kKilling[] = "killing";
// Animals of one kind eaten in the current Jungle level.
inline constexpr char kHenn[] = "Henn";
inline constexpr char kCoww[] = "coww";
inline constexpr char kGoatt[] = "goatt";
inline constexpr char kHorsee[] = "horsee";
inline constexpr char kSheepp[] = "sheepp";
inline constexpr char kStagg[] = "stagg";
inline constexpr char kZebraa[] = "zebraa";
// All seven, which reset together when a Jungle level starts.
inline constexpr std::array<const char*, 7> kJungleAnimalKeys = {kHenn,   kCoww,  kGoatt, kHorsee,
                                                                 kSheepp, kStagg, kZebraa};

// ---- Keys of the vehicle and construction leftovers (not part of the game's flow)
inline constexpr char kBusNumber[] = "BusNumber";
inline constexpr char kTrackNumber[] = "TrackNumber";
inline constexpr char kWinning[] = "winning";
inline constexpr char kPlayerPos[] = "PlayerPos";
inline constexpr char kSteerbutton[] = "steerbutton";

// The key of crocodile m's colour k (m 1 to 3, k 1 to 4), or nullptr outside those ranges.
constexpr const char* crocColorKey(int crocodile, int colour) {
    if (crocodile < 1 || crocodile > 3 || colour < 1 || colour > 4) return nullptr;
    return kCrocColorKeys[crocodile - 1][colour - 1];
}
// The bought flag of crocodile 2 or 3; nullptr for any other (crocodile 1 is free).
constexpr const char* crocodileKey(int crocodile) {
    return crocodile == 2 ? kCrocodile2 : crocodile == 3 ? kCrocodile3 : nullptr;
}

// Every key with its kind, for tools that inspect or edit a store: the star keys of every level the
// installed level counts hold.
struct KeyInfo {
    const char* key;
    engine::PrefKind kind;
};
std::span<const KeyInfo> allKeys();
// The entry for `key`, or nullptr when the game does not use it (a star key of a level beyond the
// installed counts included).
const KeyInfo* keyInfo(std::string_view key);

// Keys written when a level is won, a reward is paid out or something is bought: the store makes
// a frame that writes one of them safe against a power cut before the frame ends, since the
// screen that follows tells the player it is theirs.
bool marksProgress(std::string_view key);

}  // namespace game::state::keys
