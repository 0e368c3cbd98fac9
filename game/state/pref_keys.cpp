/*
 * Builds the catalogue of preference keys with their value kinds and answers lookups in it. The
 * list is made once, on the first call of allKeys, and never changes afterwards. keyInfo scans
 * that same list, so the entry pointers it returns stay valid until the program exits.
 */
#include "game/state/pref_keys.h"

#include <vector>

namespace game::state::keys {

namespace {
// Nothing ties this list to the constants in the header: a new key must be added here too, or
// keyInfo returns nullptr for it.
std::vector<KeyInfo> buildKeyList() {
    using engine::PrefKind;
    std::vector<KeyInfo> list;
    auto ints = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            list.push_back({n, PrefKind::Int});
    };
    auto intArray = [&](std::span<const char* const> names) {
        for (const char* n : names)
            list.push_back({n, PrefKind::Int});
    };
    ints({kOnlyOnce, kSoundOnOff});
    list.push_back({kSpeakerVolume, PrefKind::Float});
    list.push_back({kMusicVolume, PrefKind::Float});
    ints({kEnv, kLevelNumber, kLevelNumber1, kLevelNumber2, kLevelNumber3, kLockNumb, kLockNumb1, kLockNumb2,
          kLockNumb3});
    intArray(kBeachStarKeys);
    intArray(kForestStarKeys);
    intArray(kWaterStarKeys);
    ints({kInsone, kInstwo, kInsthree, kTotalCoins, kTempReward, kLevelReward, kItemReward, kScore, kMyPlayer,
          kCrocodile2, kCrocodile3});
    for (const auto& colours : kCrocColorKeys)
        intArray(colours);
    ints({kModeoneselection, kSelection, kKilling});
    intArray(kJungleAnimalKeys);
    ints({kBusNumber, kTrackNumber, kWinning, kPlayerPos, kSteerbutton});
    return list;
}
}  // namespace

std::span<const KeyInfo> allKeys() {
    static const std::vector<KeyInfo> list = buildKeyList();
    return list;
}

const KeyInfo* keyInfo(std::string_view key) {
    // This compares characters, not addresses, and case counts: "totalcoins" does not find
    // "TotalCoins".
    for (const KeyInfo& info : allKeys())
        if (key == info.key) return &info;
    return nullptr;
}

}  // namespace game::state::keys
