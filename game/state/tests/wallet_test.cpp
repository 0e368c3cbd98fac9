// The wallet's coins: what each operation leaves in the four coin keys, at the ends of the 32-bit
// range and with a balance short of a price.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace {

using engine::Prefs;
using game::state::Wallet;
namespace keys = game::state::keys;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The four coin keys as one value. The cases fill it by position, so the order balance, earned,
// level reward, item reward must stay.
struct Coins {
    int32_t balance, earned, levelReward, itemReward;
    bool operator==(const Coins&) const = default;
};

// Writes the keys directly instead of through Wallet, so a Wallet method that used the wrong key
// could not hide it by reading the same wrong key back.
void store(const Coins& c) {
    Prefs::setInt(keys::kTotalCoins, c.balance);
    Prefs::setInt(keys::kTempReward, c.earned);
    Prefs::setInt(keys::kLevelReward, c.levelReward);
    Prefs::setInt(keys::kItemReward, c.itemReward);
}
Coins stored() {
    return {Prefs::getInt(keys::kTotalCoins), Prefs::getInt(keys::kTempReward),
            Prefs::getInt(keys::kLevelReward), Prefs::getInt(keys::kItemReward)};
}
// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// Coins for failures to print readable amounts.
void PrintTo(const Coins& c, std::ostream* os) {
    *os << "{balance " << c.balance << ", earned " << c.earned << ", level " << c.levelReward << ", item "
        << c.itemReward << "}";
}

TEST(Wallet, EachOperationLeavesTheCoinKeysAsThePlayerExpects) {
    struct Case {
        const char* what;
        Coins before;
        std::function<void()> operation;
        Coins after;
    };
    // Each case lists all four keys, so a key that an operation should leave alone is checked as
    // well. In the win case 250 + 1100 gives 1350, and the 120 shows up only as the item reward.
    const Case cases[] = {
        {"a fish eaten pays the balance and the level's earnings",
         {100, 40, 7, 8},
         [] { Wallet::pay(30); },
         {130, 70, 7, 8}},
        {"a kill near the top of the range stops there",
         {kMax - 10, kMax - 5, 0, 0},
         [] { Wallet::pay(190); },
         {kMax, kMax, 0, 0}},
        {"a land predator pays the balance alone",
         {10, 20, 0, 0},
         [] { Wallet::addToBalance(150); },
         {160, 20, 0, 0}},
        {"a level starts with no earnings", {500, 90, 3, 4}, [] { Wallet::startLevel(); }, {500, 0, 3, 4}},
        {"a win pays the level reward but not the item reward",
         {250, 60, 1, 2},
         [] { Wallet::payLevelReward(1100, 120); },
         {1350, 60, 1100, 120}},
        {"a win's reward stops at the top of the range",
         {kMax - 1, 0, 0, 0},
         [] { Wallet::payLevelReward(3400, 600); },
         {kMax, 0, 3400, 600}},
        {"a purchase takes the price",
         {15000, 0, 0, 0},
         [] { EXPECT_TRUE(Wallet::spend(15000)); },
         {0, 0, 0, 0}},
        {"one coin short buys nothing",
         {14999, 0, 0, 0},
         [] { EXPECT_FALSE(Wallet::spend(15000)); },
         {14999, 0, 0, 0}},
        {"a negative balance buys nothing",
         {-50, 0, 0, 0},
         [] { EXPECT_FALSE(Wallet::spend(1000)); },
         {-50, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the starting coins are stored, so nothing carries over from the
        // previous case.
        engine::resetProcessState();
        store(c.before);
        c.operation();
        EXPECT_EQ(stored(), c.after);
        // Reads the same result through the getters. The extra parentheses keep the commas inside
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(
            (Coins{Wallet::balance(), Wallet::levelEarnings(), Wallet::levelReward(), Wallet::itemReward()}),
            c.after);
    }
}

TEST(Wallet, AnEmptyStoreReadsNoCoins) {
    engine::resetProcessState();
    EXPECT_EQ(
        (Coins{Wallet::balance(), Wallet::levelEarnings(), Wallet::levelReward(), Wallet::itemReward()}),
        (Coins{0, 0, 0, 0}));
    // Paying into absent keys counts from 0, so the first 20 coins appear in both the balance and
    // the earnings.
    Wallet::pay(20);
    EXPECT_EQ(stored(), (Coins{20, 20, 0, 0}));
}

}  // namespace
