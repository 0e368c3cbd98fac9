/*
 * Lists the stored preference keys with their value kinds and answers questions about a single
 * key. The list joins fixed names with star keys generated from the installed level counts;
 * allKeys builds it on first use and again after the counts change, and keyInfo searches it.
 * marksProgress works from names alone and never touches the list.
 */
#include "game/state/pref_keys.h"

#include <string>
#include <vector>

#include "game/state/environments.h"
#include "game/state/level_counts.h"

namespace game::state::keys {

namespace {
// The key names of the list: the literal keys, and the star keys made from the level counts.
struct KeyList {
    // The counts the list was built from, compared with the installed ones to notice a change.
    LevelCounts counts;
    // Kept beside the list so that the strings whose addresses went into it live as long as it
    // does.
    std::vector<std::string> starKeys;
    std::vector<KeyInfo> list;
};

std::vector<KeyInfo> buildKeyList(std::vector<std::string>& starKeys) {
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
    ints({kVibrationOff});
    ints({kEnv, kLevelNumber, kLevelNumber1, kLevelNumber2, kLevelNumber3, kLockNumb, kLockNumb1, kLockNumb2,
          kLockNumb3});
    // All star keys are collected before any c_str() is taken, since a growing vector may move its
    // strings and leave earlier pointers dangling. Jungle yields empty keys, which are skipped.
    starKeys.clear();
    for (const Environment& e : environments())
        for (int level = 1; level <= e.levelCount(); ++level)
            if (std::string key = e.starKey(level); !key.empty()) starKeys.push_back(std::move(key));
    for (const std::string& key : starKeys)
        list.push_back({key.c_str(), PrefKind::Int});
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
    // Built again when other level counts have been installed since.
    static KeyList keys{{}, {}, {}};
    // The empty test covers the first call, when counts of 0 on both sides would compare equal. A
    // rebuild replaces the list, so spans and KeyInfo pointers handed out earlier become invalid.
    if (keys.list.empty() || keys.counts.counts != installedLevelCounts().counts) {
        keys.counts = installedLevelCounts();
        keys.list = buildKeyList(keys.starKeys);
    }
    return keys.list;
}

const KeyInfo* keyInfo(std::string_view key) {
    for (const KeyInfo& info : allKeys())
        if (key == info.key) return &info;
    return nullptr;
}

// Star keys are matched by shape, so one beyond the current level count still qualifies. The size
// test asks for something between "L" and "Star": "L7Star" has 6 characters and passes, "LStar"
// has 5 and does not.
bool marksProgress(std::string_view key) {
    for (const char* k :
         {kLevelNumber, kLevelNumber1, kLevelNumber2, kLevelNumber3, kLockNumb, kLockNumb1, kLockNumb2,
          kLockNumb3, kLevelReward, kItemReward, kScore, kCrocodile2, kCrocodile3})
        if (key == k) return true;
    for (const auto& colours : kCrocColorKeys)
        for (const char* k : colours)
            if (key == k) return true;
    // The star keys: "L" + level + "Star", "1Star" or "MineStar".
    return key.size() > 5 && key.front() == 'L' && key.ends_with("Star");
}

}  // namespace game::state::keys
