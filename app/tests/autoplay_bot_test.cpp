// The autoplay bot: its scope on the command line, the first level of every environment won from a
// fresh store through the menus, and an honest report of a level it cannot win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/app_options.h"
#include "app/bot/autoplay_bot.h"
#include "app/bot/bot_scope.h"
#include "app/tests/headless_game.h"
#include "content/models/creature_models.h"

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/state/pref_keys.h"
#include "game/store/clrchanger.h"

namespace app::bot {
namespace {

// Writes the ranges in the order the scope holds them, so comparing the text checks the order of
// play too. Two ranges {1,1,10} and {2,1,10} become "1:1-10 2:1-10".
std::string describe(const BotScope& scope) {
    std::string s;
    for (const ScopeRange& r : scope.ranges)
        s += (s.empty() ? "" : " ") + std::to_string(r.env) + ":" + std::to_string(r.first) + "-" +
             std::to_string(r.last);
    return s;
}

TEST(BotScope, ReadsEveryFormAndNamesWhatIsWrong) {
    struct Good {
        const char* text;
        const char* ranges;  // env:first-last in the order of play
        int levels;
    };
    // The order of play is not the order of the numbers: environment 4 comes before 3. "all" adds
    // up to 10 + 10 + 10 + 15 = 45 levels, and a single level is a range whose ends are equal.
    const Good good[] = {
        {"all", "1:1-10 2:1-10 4:1-10 3:1-15", 45},
        {"beach", "1:1-10", 10},
        {"Forest", "2:1-10", 10},
        {"jungle", "4:1-10", 10},
        {"water", "3:1-15", 15},
        {"water:5", "3:5-5", 1},
        {"beach:1-3", "1:1-3", 3},
        {"water:15", "3:15-15", 1},
        {"jungle:10-10", "4:10-10", 1},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        std::string error;
        auto scope = parseBotScope(g.text, error);
        ASSERT_TRUE(scope) << error;
        EXPECT_EQ(describe(*scope), g.ranges);
        EXPECT_EQ(scope->levelCount(), g.levels);
    }

    struct Bad {
        const char* text;
        // A part of the message, looked up anywhere in it.
        const char* message;
    };
    // A colon promises a level, so "beach:" is refused instead of meaning the whole environment,
    // and "all" takes no level at all. Signs and blanks are refused, as is a number too large for
    // a 32-bit int.
    const Bad bad[] = {
        {"", "--autoplay takes all, beach, forest, jungle, water"},
        {"mars", "not 'mars'"},
        {"beach:", "'' is no level or range of levels (Beach has levels 1 to 10"},
        {"beach:0", "'0' is no level"},
        {"beach:11", "Beach has levels 1 to 10"},
        {"water:16", "Water has levels 1 to 15"},
        {"beach:3-1", "the range ends before it starts (write 1-3)"},
        {"beach:1-", "'1-' is no level"},
        {"beach:-3", "'-3' is no level"},
        {"beach:+2", "'+2' is no level"},
        {"beach: 2", "' 2' is no level"},
        {"beach:1-3-5", "'1-3-5' is no level"},
        {"beach:99999999999", "is no level"},
        {"all:3", "not 'all:3'"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        std::string error;
        EXPECT_FALSE(parseBotScope(b.text, error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST(BotScope, TheCommandLineTakesAnOptionalScopeAndASeed) {
    std::string error;
    // The word after --autoplay is optional, so an option standing there must be read as an option
    // and not taken for the scope, which stays "all".
    auto plain = parseOptions({"--autoplay", "--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->autoplay);
    EXPECT_EQ(plain->autoplayScope, "all");
    EXPECT_TRUE(plain->headless);

    auto scoped = parseOptions({"--headless", "--autoplay", "water:5", "--bot-seed", "7", "--fresh"}, error);
    ASSERT_TRUE(scoped) << error;
    EXPECT_EQ(scoped->autoplayScope, "water:5");
    EXPECT_EQ(scoped->botSeed, 7u);
    EXPECT_TRUE(scoped->fresh);

    // The scope is checked while the command line is read, so a level that does not exist is
    // refused before any game starts.
    EXPECT_FALSE(parseOptions({"--autoplay", "beach:12"}, error));
    EXPECT_NE(error.find("Beach has levels 1 to 10"), std::string::npos) << error;
    // Again no scope is given: the complaint must be about the seed, which shows that --bot-seed
    // was not taken for one.
    EXPECT_FALSE(parseOptions({"--autoplay", "--bot-seed", "-1"}, error));
    EXPECT_NE(error.find("--bot-seed takes a whole number"), std::string::npos) << error;
    EXPECT_FALSE(parseOptions({"--autoplay", "--script", "x.txt"}, error));
    EXPECT_FALSE(parseOptions({"--replay", "run.rec", "--autoplay"}, error));  // the recording drives it
    EXPECT_NE(error.find("--autoplay cannot be used with it"), std::string::npos) << error;
    EXPECT_NE(std::string(usageText()).find("--autoplay [SCOPE]"), std::string::npos);
}

// The bot on the whole game, from the splash of a fresh store, with a bound on the frames so a
// fault of the flow fails the test instead of hanging it.
class AutoplayBotTest : public HeadlessGame {
  protected:
    // Runs the bot until it is done; its log lines are kept.
    AutoplayBot& play(BotOptions options, int maxFrames) {
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void and this one returns the bot.
        EXPECT_TRUE(game_->startFirstScene(error)) << error;
        // The options are a copy, so their print can be replaced here. The lambda holds the
        // fixture, which must outlive the bot's last line.
        options.print = [this](const std::string& line) { lines_.push_back(line); };
        bot_ = std::make_unique<AutoplayBot>(game_->engine(), 1.f / 60.f, std::move(options));
        // The bot acts first and the frame then carries its input out. Once step() returns false
        // no further frame runs, so the test sees the game as the bot left it.
        for (int frame = 0; frame < maxFrames && bot_->step(); ++frame)
            game_->engine().frame(1.f / 60.f);
        // The loop also ends at the frame limit; only done() tells the two apart.
        EXPECT_TRUE(bot_->done()) << "the bot did not finish within " << maxFrames << " frames; log:\n"
                                  << log();
        return *bot_;
    }
    std::string log() const {
        std::string s;
        for (const std::string& line : lines_)
            s += line + "\n";
        return s;
    }
    // Declared before bot_, so it is destroyed after it and is still there for whatever the bot
    // prints.
    std::vector<std::string> lines_;
    std::unique_ptr<AutoplayBot> bot_;
};

TEST_F(AutoplayBotTest, WinsTheFirstLevelOfEveryEnvironmentFromAFreshStoreThroughTheMenus) {
    BotOptions options;
    // Environment, first level, last level, in the order of play: one level in each of 1, 2, 4 and
    // 3.
    options.scope.ranges = {{1, 1, 1}, {2, 1, 1}, {4, 1, 1}, {3, 1, 1}};
    options.levelSeconds = 150.0;
    // No second try, so each level has to be won at the first attempt.
    options.retries = 0;
    // 60 * 60 * 20 = 72000 frames of 1/60 second are 20 minutes of game time for all four levels
    // and the menus between them.
    AutoplayBot& bot = play(options, 60 * 60 * 20);
    ASSERT_EQ(bot.outcomes().size(), 4u) << log();
    for (const LevelOutcome& o : bot.outcomes()) {
        SCOPED_TRACE(environmentName(o.env) + " " + std::to_string(o.level));
        EXPECT_TRUE(o.won) << o.result << "\n" << log();
        EXPECT_GE(o.stars, 1);
        EXPECT_GT(o.coins, 0);
    }
    EXPECT_EQ(bot.exitCode(), 0) << log();
    EXPECT_TRUE(bot.stuck().empty()) << bot.stuck();
    // What the bot reports is what the game stored.
    EXPECT_EQ(engine::Prefs::getInt(game::state::keys::kLevelNumber2), 2);
    EXPECT_GE(engine::Prefs::getInt("L1Star"), 1);
    EXPECT_NE(log().find("autoplay: won 4 of 4 levels"), std::string::npos) << log();
}

// The real pilot, and what the level showed when its controls came on.
class Watching : public LevelPilot {
  public:
    // Takes ownership of the real pilot and forwards each call to it unchanged; only begin() adds
    // something.
    Watching(std::unique_ptr<LevelPilot> pilot, std::function<void(engine::Engine&)> onBegin)
        : pilot_(std::move(pilot)), onBegin_(std::move(onBegin)) {}
    void begin(engine::Engine& e, uint64_t seed) override {
        // The callback runs before the pilot begins, so it sees the level before the pilot has
        // given any input.
        onBegin_(e);
        pilot_->begin(e, seed);
    }
    void step(engine::Engine& e, ScriptInput& in) override { pilot_->step(e, in); }
    std::string trouble() const override { return pilot_->trouble(); }
    void end(engine::Engine& e, ScriptInput& in) override { pilot_->end(e, in); }

  private:
    std::unique_ptr<LevelPilot> pilot_;
    std::function<void(engine::Engine&)> onBegin_;
};

TEST_F(AutoplayBotTest, WithCoinsEnoughItBuysCrocodileTwoAndASchemeAndPlaysWithThem) {
    // Stored before play() starts the first scene. The crocodile costs 15000 of it, which leaves
    // 5000 for a colour scheme.
    engine::Prefs::setInt(game::state::keys::kTotalCoins, 20000);  // the player's savings
    BotOptions options;
    std::string error;
    options.scope = *parseBotScope("beach:1", error);
    options.seed = 3;
    bool crocodile2 = false;
    // Taken before the run, to be compared with what the same skin carries once the level begins.
    const engine::TexturePtr before = content::models::crocodileSkin(2)->mainTexture;
    engine::TexturePtr worn;
    // The lambdas refer to locals of this test, so they may run only while its body does. play()
    // drives the whole run before it returns, which keeps to that.
    options.makePilot = [&](bool water) {
        return std::make_unique<Watching>(makeLandPilot(), [&, water](engine::Engine& e) {
            EXPECT_FALSE(water);
            engine::Object* rig = e.world().findPath("/Player/Crocodile2");
            // A rig that is missing or switched off leaves the flag false, and the check after the
            // run reports it.
            crocodile2 = rig && rig->activeInHierarchy();
            worn = content::models::crocodileSkin(2)->mainTexture;
        });
    };
    AutoplayBot& bot = play(options, 60 * 60 * 5);
    EXPECT_EQ(bot.exitCode(), 0) << log();
    namespace keys = game::state::keys;
    EXPECT_EQ(engine::Prefs::getInt(keys::kCrocodile2), 1) << log();
    EXPECT_EQ(engine::Prefs::getInt(keys::kMyPlayer), 2);
    int schemes = 0, scheme = 0;
    // Key k stands for scheme k + 1, so keys 1 to 4 are schemes 2 to 5. The comma keeps both steps
    // under the one condition. `scheme` keeps the last hit, so the count must be exactly 1 for it
    // to mean anything.
    for (int k = 1; k <= 4; ++k)
        if (engine::Prefs::getInt(keys::crocColorKey(2, k)) == 1) ++schemes, scheme = k + 1;
    EXPECT_EQ(schemes, 1) << log();
    EXPECT_NE(log().find("store: bought colour scheme " + std::to_string(scheme) + " of crocodile 2"),
              std::string::npos)
        << log();
    EXPECT_TRUE(crocodile2) << "the level showed crocodile 2";
    ASSERT_TRUE(worn);
    EXPECT_NE(worn, before) << "the level wears the scheme bought";
    // The balance paid the crocodile and the scheme, and the level's coins came on top.
    const game::clrchanger::Offer* offer = game::clrchanger::offer(4 + scheme);
    // Offers for this crocodile start at 4 + 2 = 6: a purchase of scheme 4, stored under key 3, is
    // offer 8. The pointer is checked before its price is read.
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(bot.outcomes().size(), 1u);
    // 5000 remain after the crocodile. Less the price of the scheme and plus the coins the bot
    // reported for its one level, that must be the stored balance to the coin.
    EXPECT_EQ(engine::Prefs::getInt(keys::kTotalCoins),
              20000 - 15000 - offer->price + bot.outcomes()[0].coins);
}

// A pilot that never moves: the level runs into the bot's time limit.
class StandStill : public LevelPilot {
  public:
    void begin(engine::Engine&, uint64_t) override {}
    void step(engine::Engine&, ScriptInput&) override {}
    // The bot puts this text in brackets behind the result, where the test below looks for it.
    std::string trouble() const override { return "stands still"; }
    void end(engine::Engine&, ScriptInput&) override {}
};

TEST_F(AutoplayBotTest, ALevelItCannotWinIsReportedAsLostAndTheLockedOneAfterItIsNotPlayed) {
    BotOptions options;
    std::string error;
    options.scope = *parseBotScope("beach:1-2", error);
    // A short limit, since a pilot that gives no input would use up whatever time it had.
    options.levelSeconds = 6.0;
    // One retry means two attempts, the number expected below.
    options.retries = 1;
    options.makePilot = [](bool) { return std::make_unique<StandStill>(); };
    AutoplayBot& bot = play(options, 60 * 60 * 4);
    // A level that was not played gets an outcome too, so there are two for the two levels in the
    // scope.
    ASSERT_EQ(bot.outcomes().size(), 2u) << log();
    const LevelOutcome& first = bot.outcomes()[0];
    EXPECT_FALSE(first.won);
    EXPECT_EQ(first.attempts, 2) << log();  // tried once more
    EXPECT_EQ(first.result, "lost: time out (stands still)") << log();
    EXPECT_EQ(first.stars, 0);
    const LevelOutcome& second = bot.outcomes()[1];
    EXPECT_FALSE(second.played);
    EXPECT_EQ(second.result, "not played: locked: Beach 1 was not won") << log();
    // Losing is not being stuck: the run goes through to its end and still gives exit code 1, with
    // no reason under stuck().
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_TRUE(bot.stuck().empty()) << bot.stuck();
    // The game agrees: nothing was won, nothing opened.
    EXPECT_EQ(engine::Prefs::getInt("L1Star"), 0);
    // An upper bound is enough: what matters is that the lost level did not open the next one.
    EXPECT_LE(engine::Prefs::getInt(game::state::keys::kLockNumb), 1);
    EXPECT_NE(log().find("Beach 1 (attempt 2): lost: time out (stands still), 0 stars"), std::string::npos)
        << log();
    EXPECT_NE(log().find("autoplay: won 0 of 2 levels"), std::string::npos) << log();
}

TEST_F(AutoplayBotTest, AScreenThatDoesNotLeadOnEndsTheRunAsStuckWithTheReason) {
    // Broken menu data: the main menu is an error screen.
    const std::string dir = ::testing::TempDir() + "/autoplay_broken_menu";
    std::filesystem::create_directories(dir);
    // Copies all the content, so that menu.json is the only file that differs. The folder has a
    // fixed name and may be left from an earlier run, hence the overwriting.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data"))
        std::filesystem::copy(
            entry.path(), dir + "/" + entry.path().filename().string(),
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(dir + "/menu.json") << R"({"environments": []})";
    // Set after the fixture's SetUp but before play() starts the first scene, which is early
    // enough for the menu's data.
    setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);
    BotOptions options;
    std::string error;
    options.scope = *parseBotScope("water:1-2", error);
    AutoplayBot& bot = play(options, 60 * 60);
    // The variable belongs to the whole process, so it is cleared before later tests load their
    // content. play() has no fatal assertion, so this line is reached even when the run goes
    // wrong.
    unsetenv("SNAPMIRE_CONTENT_DIR");
    // rfind with position 0 can only match at the very start, so this tests how the text begins.
    EXPECT_EQ(bot.stuck().rfind("stuck in PlayScreen1: the game shows an error screen: ", 0), 0u)
        << bot.stuck();
    EXPECT_NE(bot.stuck().find("menu.json"), std::string::npos) << bot.stuck();
    // The reason has to stay on one line.
    EXPECT_EQ(bot.stuck().find('\n'), std::string::npos);
    EXPECT_EQ(bot.exitCode(), 1);
    for (const LevelOutcome& o : bot.outcomes())
        EXPECT_EQ(o.result, "not played: the run was stuck");
}

// A level appended to the Water file is a level of the game: a content copy whose water.json holds a
// 16th record (level 15's, with a title of its own) shows it on a fourth Water page, locked until
// level 15 is won, and the bot wins both through the menus.
class SixteenthWaterLevelTest : public AutoplayBotTest {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("snapmire_sixteen_water_levels_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data", dir_,
                              std::filesystem::copy_options::recursive);
        nlohmann::json water = nlohmann::json::parse(std::ifstream(dir_ / "levels/water.json"));
        // Records count from 0, so index 14 is level 15. This is a copy: giving it a new title
        // leaves level 15 as it was.
        nlohmann::json sixteenth = water["levels"][14];
        sixteenth["panel"]["title"] = "Underwater - Level 16";
        water["levels"].push_back(sixteenth);
        std::ofstream(dir_ / "levels/water.json") << water.dump(1);
        // Before the game starts: the level counts are read when it registers its operations.
        setenv("SNAPMIRE_CONTENT_DIR", dir_.c_str(), 1);
        // Last, because the base class starts the game and the changed content has to be in place
        // by then.
        AutoplayBotTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the game goes down first, while its content folder still exists.
        AutoplayBotTest::TearDown();
        unsetenv("SNAPMIRE_CONTENT_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(SixteenthWaterLevelTest, LoadsShowsItsLockAndIsWonThroughTheMenus) {
    std::string error;
    // The number of levels comes from the content in use: with the copy in place 16 is accepted
    // and 17 is the first one refused.
    const std::optional<BotScope> scope = parseBotScope("water:16", error);
    ASSERT_TRUE(scope) << error;
    EXPECT_EQ(describe(*scope), "3:16-16");
    EXPECT_FALSE(parseBotScope("water:17", error));
    EXPECT_NE(error.find("Water has levels 1 to 16"), std::string::npos) << error;

    // Levels 1 to 15 open, 16 not yet: its tile sits on the fourth page, locked.
    engine::Prefs::setInt(game::state::keys::kLockNumb2, 15);
    engine::Prefs::setInt(game::state::keys::kLevelNumber2, 15);
    engine::Prefs::setInt(game::state::keys::kEnv, 3);
    engine::Prefs::setInt(game::state::keys::kModeoneselection, 1);
    // The entries above are stored first, so the menu is built from them.
    startScene("PlayScreen1");
    engine::Object* tile = game_->engine().world().findPath("/LevelCanvas/ENV3/Page4/Level16");
    // Fatal, as the lines after it use the tile.
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->get<engine::Button>()->interactable);
    ASSERT_NE(tile->find("Lock"), nullptr);
    EXPECT_TRUE(tile->find("Lock")->activeSelf());
    // The added level fits on the fourth page, so no fifth is made.
    EXPECT_EQ(game_->engine().world().findPath("/LevelCanvas/ENV3/Page5"), nullptr);

    // From the start screen, as a player: level 15 first (it opens 16), then 16.
    BotOptions options;
    options.scope = *scope;
    options.levelSeconds = 200.0;
    // 144000 frames, or 40 minutes of game time, twice what the four first levels get: up to 200
    // seconds are allowed for an attempt here.
    AutoplayBot& bot = play(options, 60 * 60 * 40);
    const LevelOutcome* sixteenth = nullptr;
    // The scope names level 16 alone, but level 15 has to be won on the way, so the outcome is
    // looked up by its numbers and not by its place.
    for (const LevelOutcome& o : bot.outcomes())
        if (o.env == 3 && o.level == 16) sixteenth = &o;
    ASSERT_NE(sixteenth, nullptr) << log();
    EXPECT_TRUE(sixteenth->won) << sixteenth->result << "\n" << log();
    EXPECT_NE(log().find("Water 16: won"), std::string::npos) << log();
    EXPECT_EQ(bot.exitCode(), 0) << log();
    // Water levels keep their stars under a key of another form than Beach's "L1Star".
    EXPECT_GE(engine::Prefs::getInt("L16MineStar"), 1);
    EXPECT_EQ(engine::Prefs::getInt(game::state::keys::kLevelNumber2), 16);  // the last level stays
    EXPECT_EQ(engine::Prefs::getInt(game::state::keys::kLockNumb2), 16);
}

}  // namespace
}  // namespace app::bot
