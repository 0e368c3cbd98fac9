// Level records: the lookup by environment and level, and the kill target in target texts.
#include <gtest/gtest.h>

#include "game/state/level_record.h"

namespace game::state {
namespace {

TEST(LevelRecord, FindsTheRecordOfEnvironmentAndLevelOnly) {
    // Makes records for levels 1 to count in order, so level n sits at position n - 1.
    auto numbered = [](int count) {
        std::vector<LevelRecord> levels(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            levels[static_cast<size_t>(i)].level = i + 1;
        return levels;
    };
    LevelBook book;
    // Environment 3 sits at position 1 and environment 2 is left out, so the lookup has to match
    // the stored environment number and cannot use it as a position.
    book.environments.push_back({1, "unknown", numbered(2)});
    book.environments.push_back({3, "", numbered(1)});
    struct Case {
        int env;
        int level;
        int found;  // the record's level, 0 for none
    };
    const Case cases[] = {{1, 1, 1}, {1, 2, 2}, {3, 1, 1}, {1, 0, 0},
                          {1, 3, 0}, {3, 2, 0}, {2, 1, 0}, {1, -1, 0}};
    for (const Case& c : cases) {
        const LevelRecord* r = book.find(c.env, c.level);
        EXPECT_EQ(r ? r->level : 0, c.found) << "env " << c.env << " level " << c.level;
        if (r) {
            // The result must point into the book itself, not at a copy.
            EXPECT_EQ(r, &book.environment(c.env)->levels[static_cast<size_t>(c.level - 1)]);
        }
    }
}

TEST(LevelRecord, TargetTextsGetTheKillTargetInDecimal) {
    EXPECT_EQ(fillTarget("1 - In This Level You Have To Eat {killing} Number of Men..!", 12),
              "1 - In This Level You Have To Eat 12 Number of Men..!");
    // Each occurrence is replaced, and a negative target keeps its sign.
    EXPECT_EQ(fillTarget("{killing}/{killing}", -3), "-3/-3");
    // Without the exact placeholder, closing brace included, the text comes back unchanged; a
    // number already written in it stays.
    EXPECT_EQ(fillTarget("Eat  4 Divers.....!", 7), "Eat  4 Divers.....!");
    EXPECT_EQ(fillTarget("{kill} {killing", 1), "{kill} {killing");
    EXPECT_EQ(fillTarget("", 5), "");
}

}  // namespace
}  // namespace game::state
