// Wallet: the coin balance and the rewards of a level, over the stored keys "TotalCoins" (the
// balance), "TempReward" (coins earned in the level being played), "LevelReward" and "ItemReward"
// (the last won level's rewards, which the reward screen counts). Game code pays, spends and reads
// coins only through it, so every rule about coins lives here:
//   - coins earned in a level go into the balance and the level's earnings in the same step;
//   - a purchase takes the full price or nothing;
//   - a sum stops at the end of the 32-bit range instead of wrapping the balance negative.
// Nothing is cached: every call reads and writes the store, so a write is seen by the next read
// anywhere.
//
//   state::Wallet::pay(30);                       // a fish eaten
//   if (state::Wallet::spend(15000)) ...          // crocodile 2 bought
#pragma once

#include <cstdint>

namespace game::state {

class Wallet {
  public:
    // The coin balance ("TotalCoins").
    static int32_t balance();
    // Coins earned in a level (an eaten prey, a kill): into the balance, then into the level's
    // earnings.
    static void pay(int32_t coins);
    // Coins into the balance alone, which the loss panel does not count (a land predator's kill).
    static void addToBalance(int32_t coins);
    // Takes `price` off the balance when it holds at least that much and returns true; a short
    // balance changes nothing and returns false.
    static bool spend(int32_t price);

    // A level starts: its earnings go back to 0.
    static void startLevel();
    // Coins earned in the level being played, or in the last one played ("TempReward").
    static int32_t levelEarnings();

    // A won level's reward: `coins` into the balance, then the level reward and the item reward
    // recorded for the reward screen, in that order. The item reward is not paid into the balance.
    static void payLevelReward(int32_t coins, int32_t item);
    // The last won level's rewards ("LevelReward", "ItemReward").
    static int32_t levelReward();
    static int32_t itemReward();
};

}  // namespace game::state
