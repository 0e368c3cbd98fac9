// AutoplayBot: plays the game from wherever it stands (a fresh store starts at the splash) the way a
// person would: through the menus, the crocodile store, the environment and level choice, the
// instruction panel, the level itself (played by a LevelPilot), the result and the reward screen,
// and on to the next level, until every level of its scope is decided.
//
// It acts only through the player's input path (ScriptInput: pointer presses and holds, keys, axes,
// touches) and reads the world as a player reads the screen: the running scene, which canvases are
// shown, the UI's texts and locks, the stored balance and stars. It never calls an operation of the
// game and never writes a preference. A result is what the game shows (its reward screen, its end
// panel's stars), never what the pilot believes.
//
// The bot is stepped once before every frame (step()); it returns false when it is done. Every wait
// has a bound: a screen that does not lead on ends the run with "stuck in <scene>: <why>".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/bot_scope.h"
#include "app/bot/level_pilot.h"
#include "app/bot/screen_view.h"
#include "app/script_input.h"
#include "engine/core/engine.h"

namespace app::bot {

struct BotOptions {
    BotScope scope;
    // Varies the bot's choices (the colour scheme it buys, the pilots' seeds).
    uint64_t seed = 1;
    // Game time one attempt at a level may take before the bot gives it up as "time out".
    double levelSeconds = 300.0;
    // A level lost this many times more is given up (the levels behind it stay locked).
    int retries = 2;
    // Makes the pilot of a land (false) or Water (true) level; the real pilots when empty.
    std::function<std::unique_ptr<LevelPilot>(bool water)> makePilot;
    // Also a line when each level starts (for a run watched in real time).
    bool announce = false;
    // Receives each log line (one per level attempt, and the summary); standard output when empty.
    std::function<void(const std::string&)> print;
};

// What became of one level of the scope (or of a level played to unlock it).
struct LevelOutcome {
    int env = 0;
    int level = 0;
    bool inScope = true;
    bool played = false;
    bool won = false;
    std::string result;  // "won", "lost: killed", "lost: time out (...)", "not played: ..."
    int stars = 0;
    int coins = 0;  // earned in the level, the reward included
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    int attempts = 0;
};

class AutoplayBot {
  public:
    AutoplayBot(engine::Engine& engine, float dt, BotOptions options);
    ~AutoplayBot();

    // One decision before the frame the caller runs next (it may run frames of its own for a
    // press). False once every level of the scope is decided, or the run is stuck.
    bool step();

    bool done() const { return done_; }
    // 0 when every level of the scope was won, 1 otherwise.
    int exitCode() const;
    // The last lines: levels won of the scope, stars, coins, the slowest level.
    std::string summary() const;
    // The scope's levels in the order decided, then those played only to unlock them.
    const std::vector<LevelOutcome>& outcomes() const { return outcomes_; }
    // Empty, or "stuck in <scene>: <why>" when the run ended on a screen that did not lead on.
    const std::string& stuck() const { return stuck_; }

  private:
    enum class Phase { Waiting, Menu, Intro, Playing, Ending, Leaving, Reward };

    void onScene(const std::string& scene);
    bool dealWithAd();
    void menuStep();
    void storeStep();
    void levelSelectStep();
    void levelStep();
    void rewardStep();
    void leaveStep();

    bool press(const std::string& operation);
    bool pressable(const std::string& operation) const;
    void waitFor(double seconds);
    double now() const;
    double inPhase() const { return now() - phaseStart_; }
    void setPhase(Phase phase);
    void giveUp(const std::string& why);
    void finishAttempt(bool won, const std::string& result);
    void printLine(const std::string& line) const;
    void finishRun();
    bool wantStore() const;
    int lossesAt(int env, int level) const;

    // The scope's bookkeeping.
    const ScopeRange* range() const;
    void nextRange(const std::string& whyRestLocked);
    LevelOutcome& outcomeFor(int env, int level);

    engine::Engine& engine_;
    ScreenView view_;
    ScriptInput input_;
    BotOptions options_;
    std::unique_ptr<LevelPilot> pilot_;

    std::string scene_;
    Phase phase_ = Phase::Waiting;
    double phaseStart_ = 0.0;
    double waitUntil_ = 0.0;
    double lastAdTap_ = -1.0;
    double adSince_ = -1.0;
    std::string lastWhy_;  // why the last press failed
    bool done_ = false;
    std::string stuck_;

    size_t rangeIndex_ = 0;
    int nextLevel_ = 1;  // the next level of the current range to win
    int goalEnv_ = 0;
    int goalLevel_ = 0;  // the level pressed on the level selection, 0 before

    // The level attempt in progress.
    struct Attempt {
        int env = 0;
        int level = 0;
        bool live = false;  // the controls came on
        bool timedOut = false;
        bool failed = false;    // the game showed the loss
        bool winShown = false;  // the end panel showed the win
        int stars = 0;          // stars shown on the end panel
        int coinsBefore = 0;
        double gameStart = 0.0;
        double realStart = 0.0;
        double gameEnd = 0.0;
        double realEnd = 0.0;
        std::string trouble;  // the pilot's last word on why it cannot go on
    } attempt_;
    bool inAttempt_ = false;

    // The store: crocodile 2 and one colour scheme, bought once there are coins enough.
    int scheme_ = 2;
    bool storeGaveUp_ = false;
    bool schemeTried_ = false;
    bool schemeWorn_ = false;  // this visit of the store
    bool storeShown_ = false;
    int storeFailures_ = 0;

    std::vector<LevelOutcome> outcomes_;
    std::vector<std::pair<int, int>> losses_;  // (env * 100 + level, losses)
};

}  // namespace app::bot
