/*
 * Keeps coins in four stored integers and holds no state itself. Additions go through
 * addToCounter, which stops at the 32-bit limits, while purchases and resets write directly.
 * startLevel must come before a level's first pay, or old earnings are counted again.
 */
#include "game/state/wallet.h"

#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/stored_counter.h"

namespace game::state {

int32_t Wallet::balance() {
    return engine::Prefs::getInt(keys::kTotalCoins);
}

void Wallet::pay(int32_t coins) {
    addToCounter(keys::kTotalCoins, coins);
    addToCounter(keys::kTempReward, coins);
}

void Wallet::addToBalance(int32_t coins) {
    addToCounter(keys::kTotalCoins, coins);
}

bool Wallet::spend(int32_t price) {
    const int32_t now = balance();
    // The full price or nothing: a short (or negative) balance buys nothing.
    if (now < price) return false;
    // Cannot wrap for a price of 0 or more, as the balance is at least the price here.
    engine::Prefs::setInt(keys::kTotalCoins, now - price);
    return true;
}

void Wallet::startLevel() {
    engine::Prefs::setInt(keys::kTempReward, 0);
}

int32_t Wallet::levelEarnings() {
    return engine::Prefs::getInt(keys::kTempReward);
}

void Wallet::payLevelReward(int32_t coins, int32_t item) {
    addToCounter(keys::kTotalCoins, coins);
    // Records the full reward even when the balance stopped at its limit.
    engine::Prefs::setInt(keys::kLevelReward, coins);
    engine::Prefs::setInt(keys::kItemReward, item);
}

int32_t Wallet::levelReward() {
    return engine::Prefs::getInt(keys::kLevelReward);
}

int32_t Wallet::itemReward() {
    return engine::Prefs::getInt(keys::kItemReward);
}

}  // namespace game::state
