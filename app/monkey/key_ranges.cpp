#include "app/monkey/key_ranges.h"

#include <limits>

#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace app::monkey {

namespace keys = game::state::keys;

std::optional<KeyRange> rangeOf(std::string_view key) {
    constexpr double kMaxInt = std::numeric_limits<int32_t>::max();
    for (const game::state::Environment& e : game::state::environments()) {
        const double count = e.levelCount();
        if (key == e.currentLevelKey) return KeyRange{0, count};
        // One past the last level once the last one is won.
        if (key == e.highestUnlockedKey) return KeyRange{0, count + 1};
        for (int level = 1; level <= e.levelCount(); ++level)
            if (key == e.starKey(level)) return KeyRange{0, 3};
    }
    for (std::string_view flag :
         {keys::kOnlyOnce, keys::kSoundOnOff, keys::kVibrationOff, keys::kInsone, keys::kInstwo,
          keys::kInsthree, keys::kCrocodile2, keys::kCrocodile3, keys::kModeoneselection, keys::kSelection})
        if (key == flag) return KeyRange{0, 1};
    for (const auto& row : keys::kCrocColorKeys)
        for (std::string_view colour : row)
            if (key == colour) return KeyRange{0, 1};
    if (key == keys::kSpeakerVolume || key == keys::kMusicVolume) return KeyRange{0, 1};
    if (key == keys::kEnv) return KeyRange{0, 4};
    if (key == keys::kMyPlayer) return KeyRange{0, 3};
    for (std::string_view count : {keys::kTotalCoins, keys::kTempReward, keys::kLevelReward,
                                   keys::kItemReward, keys::kScore, keys::kKilling})
        if (key == count) return KeyRange{0, kMaxInt};
    for (std::string_view eaten : keys::kJungleAnimalKeys)
        if (key == eaten) return KeyRange{0, kMaxInt};
    return std::nullopt;
}

}  // namespace app::monkey
