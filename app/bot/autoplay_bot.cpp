#include "app/bot/autoplay_bot.h"

#include "content/scenes/scene_paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "game/state/wallet.h"

namespace app::bot {

namespace {

namespace st = game::state;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;
namespace paths = content::paths;

// Bounds of the waits, in game seconds (unscaled): a screen that has not led on by then is stuck.
constexpr double kSceneLoadBound = 20.0;  // splash, loading, a scene the bot does not know
constexpr double kMenuBound = 120.0;      // from the menu's start to a level button
constexpr double kIntroBound = 60.0;      // from the level's load to its controls
constexpr double kEndingBound = 30.0;     // from the level's end to the reward screen
constexpr double kLeavingBound = 30.0;    // from giving a level up to the menu
constexpr double kRewardBound = 60.0;     // from the reward screen to its next screen
constexpr double kAdBound = 30.0;         // a full-screen ad on screen
constexpr double kAfterPress = 0.3;       // a screen's change after a press
constexpr double kStoreCameraMove = 0.8;  // the store camera between two crocodiles

// The croc 2 price and the cheapest scheme, for when the store's tags cannot be read.
constexpr int kCrocodile2Price = 15000;
constexpr int kSchemePrice = 1000;

// The wall clock, for the real time a level took.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string number(int n) {
    return std::to_string(n);
}

std::string seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", s);
    return buffer;
}

// The level buttons' operations, as the level selection binds them.
std::string levelOperation(int env, int level) {
    switch (env) {
        case st::kEnvBeach:
            return "Levels.Level" + number(level);
        case st::kEnvForest:
            return "Levels.Level" + (level == 10 ? std::string("110") : number(level) + number(level));
        case st::kEnvWater:
            return "Levels.MineLevel" + number(level);
        default:
            return "Levels.LevelJungle" + number(level);
    }
}

const char* nextPageOperation(int env) {
    return env == st::kEnvBeach    ? "Levels.BechNext"
           : env == st::kEnvForest ? "Levels.ForestNext"
                                   : "Levels.waterNext";
}
const char* previousPageOperation(int env) {
    return env == st::kEnvBeach    ? "Levels.BeachPrevious"
           : env == st::kEnvForest ? "Levels.ForestPrevious"
                                   : "Levels.waterPrevious";
}

uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::string levelName(int env, int level) {
    return environmentName(env) + " " + number(level);
}

}  // namespace

// ---- Reading the screen ----

namespace {

// The tile of a level on the level selection, on whichever page holds it.
const engine::Object* levelTile(const ScreenView& v, int env, int level, int* page = nullptr) {
    for (int p = 1; p <= 3; ++p)
        if (const engine::Object* o = v.at(paths::levelTile(env, p, level))) {
            if (page) *page = p;
            return o;
        }
    return nullptr;
}
// A level whose button is open: interactable, its lock gone.
bool levelOpen(const ScreenView& v, int env, int level) {
    const engine::Object* tile = levelTile(v, env, level);
    if (!tile) return false;
    const auto* b = tile->get<engine::Button>();
    const engine::Object* lock = tile->find("Lock");
    return b && b->interactable && !(lock && lock->activeSelf());
}
int shownPage(const ScreenView& v, int env) {
    for (int p = 1; p <= 3; ++p)
        if (v.active(paths::levelPage(env, p))) return p;
    return 0;
}

}  // namespace

// ---- The bot ----

AutoplayBot::AutoplayBot(engine::Engine& engine, float dt, BotOptions options)
    : engine_(engine), view_(engine), input_{engine, dt}, options_(std::move(options)) {
    if (!options_.makePilot)
        options_.makePilot = [](bool water) { return water ? makeWaterPilot() : makeLandPilot(); };
    // The colour scheme of crocodile 2 it buys: 2 to 5, by the seed.
    scheme_ = 2 + static_cast<int>(mix(options_.seed) % 4);
    if (const ScopeRange* r = range()) nextLevel_ = r->first;
    // Every level of the scope gets its line, in the order of play.
    for (const ScopeRange& r : options_.scope.ranges)
        for (int level = r.first; level <= r.last; ++level) {
            LevelOutcome o;
            o.env = r.env;
            o.level = level;
            o.result = "not played";
            outcomes_.push_back(o);
        }
    phaseStart_ = now();
    if (!range()) finishRun();
}

AutoplayBot::~AutoplayBot() = default;

double AutoplayBot::now() const {
    return engine::Time::unscaledTime();
}

void AutoplayBot::waitFor(double s) {
    waitUntil_ = now() + s;
}

void AutoplayBot::setPhase(Phase phase) {
    phase_ = phase;
    phaseStart_ = now();
    waitUntil_ = 0.0;
}

void AutoplayBot::printLine(const std::string& line) const {
    if (options_.print)
        options_.print(line);
    else
        std::printf("%s\n", line.c_str()), std::fflush(stdout);
}

bool AutoplayBot::press(const std::string& operation) {
    std::string why;
    if (input_.press(operation, why)) {
        lastWhy_.clear();
        return true;
    }
    lastWhy_ = operation + ": " + why;
    return false;
}

bool AutoplayBot::pressable(const std::string& operation) const {
    engine::UiSystem* ui = engine::UiSystem::instance();
    return ui && ui->findButton(operation).found;
}

const ScopeRange* AutoplayBot::range() const {
    return rangeIndex_ < options_.scope.ranges.size() ? &options_.scope.ranges[rangeIndex_] : nullptr;
}

LevelOutcome& AutoplayBot::outcomeFor(int env, int level) {
    for (LevelOutcome& o : outcomes_)
        if (o.env == env && o.level == level) return o;
    LevelOutcome o;
    o.env = env;
    o.level = level;
    o.inScope = false;
    outcomes_.push_back(o);
    return outcomes_.back();
}

int AutoplayBot::lossesAt(int env, int level) const {
    for (const auto& [id, n] : losses_)
        if (id == env * 100 + level) return n;
    return 0;
}

void AutoplayBot::nextRange(const std::string& whyRestLocked) {
    if (const ScopeRange* r = range())
        for (int level = nextLevel_; level <= r->last; ++level) {
            LevelOutcome& o = outcomeFor(r->env, level);
            if (!o.played && level >= r->first) {
                o.result = "not played: " + whyRestLocked;
                printLine(levelName(r->env, level) + ": " + o.result);
            }
        }
    ++rangeIndex_;
    if (const ScopeRange* r = range())
        nextLevel_ = r->first;
    else
        finishRun();
}

void AutoplayBot::finishRun() {
    if (done_) return;
    done_ = true;
    std::istringstream lines(summary());
    for (std::string line; std::getline(lines, line);)
        printLine(line);
}

void AutoplayBot::giveUp(const std::string& why) {
    stuck_ = "stuck in " + (scene_.empty() ? std::string("the first scene") : scene_) + ": " + why;
    printLine(stuck_);
    if (inAttempt_) finishAttempt(false, "lost: stuck (" + why + ")");
    while (range())
        nextRange("the run was stuck");
}

int AutoplayBot::exitCode() const {
    for (const LevelOutcome& o : outcomes_)
        if (o.inScope && !o.won) return 1;
    return stuck_.empty() ? 0 : 1;
}

std::string AutoplayBot::summary() const {
    int won = 0, total = 0, stars = 0, coins = 0;
    const LevelOutcome* slowest = nullptr;
    const LevelOutcome* hardest = nullptr;
    std::string notWon;
    int notPlayed = 0;
    for (const LevelOutcome& o : outcomes_) {
        if (o.played) {
            coins += o.coins;
            if (!slowest || o.gameSeconds > slowest->gameSeconds) slowest = &o;
            // The hardest: the most attempts, then a loss, then the fewest stars, then the longest.
            auto harder = [](const LevelOutcome& a, const LevelOutcome& b) {
                if (a.attempts != b.attempts) return a.attempts > b.attempts;
                if (a.won != b.won) return !a.won;
                if (a.stars != b.stars) return a.stars < b.stars;
                return a.gameSeconds > b.gameSeconds;
            };
            if (!hardest || harder(o, *hardest)) hardest = &o;
        }
        if (!o.inScope) continue;
        ++total;
        if (o.won) {
            ++won;
            stars += o.stars;
        } else {
            if (o.played)
                notWon += (notWon.empty() ? "" : "; ") + levelName(o.env, o.level) + " (" + o.result + ")";
            else
                ++notPlayed;
        }
    }
    std::string s = "autoplay: won " + number(won) + " of " + number(total) + " levels, " + number(stars) +
                    " stars, " + number(coins) + " coins earned (balance " + number(st::Wallet::balance()) +
                    ")";
    if (slowest)
        s += "\nautoplay: slowest level: " + levelName(slowest->env, slowest->level) + " (" +
             seconds(slowest->gameSeconds) + " game time, " + seconds(slowest->realSeconds) + " real time)";
    if (hardest)
        s += "\nautoplay: hardest level: " + levelName(hardest->env, hardest->level) + " (" +
             number(hardest->attempts) + (hardest->attempts == 1 ? " attempt, " : " attempts, ") +
             (hardest->won ? number(hardest->stars) + (hardest->stars == 1 ? " star" : " stars")
                           : hardest->result) +
             ")";
    if (!notWon.empty()) s += "\nautoplay: lost: " + notWon;
    if (notPlayed > 0)
        s += "\nautoplay: not played: " + number(notPlayed) + (notPlayed == 1 ? " level" : " levels");
    if (!stuck_.empty()) s += "\nautoplay: " + stuck_;
    if (!done_ && inAttempt_)
        s += "\nautoplay: stopped while playing " + levelName(attempt_.env, attempt_.level);
    return s;
}

void AutoplayBot::finishAttempt(bool won, const std::string& result) {
    inAttempt_ = false;
    if (attempt_.gameEnd == 0.0) {
        attempt_.gameEnd = now();
        attempt_.realEnd = wallSeconds();
    }
    LevelOutcome& o = outcomeFor(attempt_.env, attempt_.level);
    ++o.attempts;
    o.played = true;
    o.won = won;
    o.result = won ? "won" : result;
    o.coins = st::Wallet::balance() - attempt_.coinsBefore;
    o.gameSeconds = attempt_.gameEnd - attempt_.gameStart;
    o.realSeconds = attempt_.realEnd - attempt_.realStart;
    o.stars = 0;
    if (won) {
        // The end panel's stars of this win; where it was not seen, the stored ones (a win in no star
        // band leaves the key as it was, which the panel would show as none).
        const st::Environment* e = st::environmentFor(attempt_.env);
        const char* key = e ? e->starKey(attempt_.level) : nullptr;
        o.stars = attempt_.winShown || !key ? attempt_.stars : engine::Prefs::getInt(key);
    }
    std::string line = levelName(o.env, o.level);
    if (!o.inScope) line += " (to open the levels after it)";
    if (o.attempts > 1) line += " (attempt " + number(o.attempts) + ")";
    line += ": " + o.result + ", " + number(o.stars) + (o.stars == 1 ? " star, " : " stars, ") +
            number(o.coins) + " coins, " + seconds(o.gameSeconds) + " game time, " + seconds(o.realSeconds) +
            " real time";
    printLine(line);

    const ScopeRange* r = range();
    const bool current = r && r->env == o.env;
    if (won) {
        if (current && o.level == nextLevel_) ++nextLevel_;
    } else {
        int n = 1;
        bool counted = false;
        for (auto& [id, losses] : losses_)
            if (id == o.env * 100 + o.level) n = ++losses, counted = true;
        if (!counted) losses_.emplace_back(o.env * 100 + o.level, 1);
        if (n > options_.retries && current) {
            if (o.inScope && o.level == nextLevel_)
                ++nextLevel_;  // given up; the next one is played if the game has it open
            else if (!o.inScope)
                nextRange("locked behind " + levelName(o.env, o.level) + ", which the bot did not win");
        }
    }
    if (current && range() == r && nextLevel_ > r->last) nextRange("");
}

// ---- Each frame ----

bool AutoplayBot::step() {
    if (done_) return false;
    const std::string scene = engine_.scenes().activeName();
    if (scene != scene_) onScene(scene);
    if (done_) return false;

    if (const engine::Object* error = view_.at(paths::kErrorCanvas)) {
        const auto* t = error->getInChildren<engine::Text>();
        std::string message = t ? t->text : std::string();
        std::replace(message.begin(), message.end(), '\n', ' ');
        giveUp("the game shows an error screen" + (message.empty() ? "" : ": " + message));
        return false;
    }
    // The level is played every frame; nothing else waits for it.
    if (phase_ == Phase::Playing || phase_ == Phase::Ending) {
        levelStep();
        return !done_;
    }
    if (dealWithAd()) return !done_;
    if (now() < waitUntil_) return true;

    switch (phase_) {
        case Phase::Waiting:
            if (inPhase() > kSceneLoadBound)
                giveUp("the scene did not lead on for " + seconds(kSceneLoadBound));
            break;
        case Phase::Menu:
            menuStep();
            break;
        case Phase::Intro:
            levelStep();
            break;
        case Phase::Leaving:
            leaveStep();
            break;
        case Phase::Reward:
            rewardStep();
            break;
        default:
            break;
    }
    return !done_;
}

void AutoplayBot::onScene(const std::string& scene) {
    const bool wasLevel = scene_ == scenes::kLandLevel || scene_ == scenes::kWaterLevel;
    // A level that ended without the bot seeing it end: the pilot lets go of what it holds.
    if (pilot_ && attempt_.live && phase_ == Phase::Playing) pilot_->end(engine_, input_);
    scene_ = scene;
    lastWhy_.clear();
    if (scene == scenes::kLandLevel || scene == scenes::kWaterLevel) {
        if (inAttempt_) finishAttempt(false, "lost: the level was loaded again before it ended");
        attempt_ = Attempt{};
        attempt_.env = goalEnv_;
        attempt_.level = goalLevel_;
        if (goalLevel_ == 0) {
            // Not started from the bot's own press: the stored choice says which level this is.
            attempt_.env = engine::Prefs::getInt(keys::kEnv);
            const st::Environment* e = st::environmentFor(attempt_.env);
            attempt_.level = e ? engine::Prefs::getInt(e->currentLevelKey) : 0;
        }
        goalLevel_ = 0;
        attempt_.coinsBefore = st::Wallet::balance();
        attempt_.gameStart = now();
        attempt_.realStart = wallSeconds();
        inAttempt_ = true;
        if (options_.announce) printLine(levelName(attempt_.env, attempt_.level) + ": playing");
        pilot_ = options_.makePilot(scene == scenes::kWaterLevel);
        setPhase(Phase::Intro);
        return;
    }
    if (wasLevel && inAttempt_ && scene != scenes::kReward) {
        // Left without a result screen: given up after the time limit.
        std::string result = attempt_.timedOut ? "lost: time out" : "lost: left the level";
        if (!attempt_.trouble.empty()) result += " (" + attempt_.trouble + ")";
        finishAttempt(false, result);
        if (done_) return;
    }
    if (scene == scenes::kMainMenu) {
        storeShown_ = false;
        setPhase(Phase::Menu);
    } else if (scene == scenes::kReward) {
        setPhase(Phase::Reward);
    } else {
        setPhase(Phase::Waiting);
    }
}

bool AutoplayBot::dealWithAd() {
    auto* ads = engine::ads::AdService::instance();
    if (!ads || !ads->interstitialShowing()) {
        adSince_ = -1.0;
        return false;
    }
    if (adSince_ < 0.0) adSince_ = now();
    if (now() - adSince_ > kAdBound) {
        giveUp("a full-screen ad did not close within " + seconds(kAdBound));
        return true;
    }
    // Its close button (top right) appears after a moment; a tap before that does nothing.
    if (now() - lastAdTap_ >= 0.5) {
        lastAdTap_ = now();
        const float w = static_cast<float>(engine::Input::screenWidth()),
                    h = static_cast<float>(engine::Input::screenHeight());
        const float side = std::max(32.f, 64.f * std::min(w / 1280.f, h / 720.f));
        std::string why;
        input_.touch("down", w - side * 0.75f, side * 0.75f, why);
        input_.touch("up", w - side * 0.75f, side * 0.75f, why);
    }
    return true;
}

// ---- The menu ----

bool AutoplayBot::wantStore() const {
    if (storeGaveUp_ || engine::Prefs::getInt(keys::kCrocodile2) == 1) return false;
    // Crocodile 2 and the chosen scheme in one visit, at the prices the store's tags show.
    const int price = view_.number(paths::kCroc2PriceText, kCrocodile2Price);
    const int scheme = view_.number(paths::croc2SchemePriceText(scheme_), kSchemePrice);
    return st::Wallet::balance() >= price + scheme;
}

void AutoplayBot::menuStep() {
    if (inPhase() > kMenuBound) {
        giveUp(lastWhy_.empty() ? "no level was started within " + seconds(kMenuBound) : lastWhy_);
        return;
    }
    if (!range()) {
        finishRun();
        return;
    }
    if (view_.shown(paths::kLoadingCanvas)) {
        lastWhy_ = "the level's loading screen did not lead into the level";
        return;
    }
    // The screens from the top down: more than one may be shown (the level selection opens over
    // the start screen), and the topmost takes the pointer.
    if (view_.shown(paths::kQuitCanvas)) {
        press("PlayScreen.NoBtn");
    } else if (view_.shown(paths::kLevelCanvas)) {
        storeShown_ = false;
        levelSelectStep();
        return;
    } else if (view_.shown(paths::kEnvCanvas)) {
        press("Bus_Selection.env" + number(range()->env));
    } else if (view_.shown(paths::kCrocodileCanvas)) {
        storeStep();
        return;
    } else if (view_.shown(paths::kStartCanvas)) {
        press(view_.active(paths::kStartSettingPanel) ? "PlayScreen.setingback" : "PlayScreen.play");
    } else {
        lastWhy_ = "none of the menu's screens is shown";
    }
    waitFor(kAfterPress);
}

void AutoplayBot::storeStep() {
    if (!storeShown_) {
        storeShown_ = true;
        schemeWorn_ = false;
    }
    const int coins = st::Wallet::balance();
    const bool own2 = engine::Prefs::getInt(keys::kCrocodile2) == 1;
    const bool buy2 = wantStore();
    const int want = own2 || buy2 ? 2 : 1;
    int showing = 0;
    for (int n = 3; n >= 1; --n)
        if (view_.active(paths::storeStand(n))) showing = n;
    auto failedOnce = [&] {
        if (++storeFailures_ > 8) {
            storeGaveUp_ = true;
            printLine("store: gave up buying (" + lastWhy_ + ")");
        }
    };
    if (showing != 0 && showing != want) {
        if (!press(showing < want ? "clrchanger.right" : "clrchanger.left")) failedOnce();
        waitFor(kStoreCameraMove);
        return;
    }
    const std::string schemeButton = "clrchanger.Color" + number(scheme_) + "Croc2";
    const char* schemeKey = keys::crocColorKey(2, scheme_ - 1);
    if (want == 2 && !own2) {
        const int price = view_.number(paths::kCroc2PriceText, kCrocodile2Price);
        if (press("clrchanger.purchase5") && engine::Prefs::getInt(keys::kCrocodile2) == 1)
            printLine("store: bought crocodile 2 for " + number(price) + " coins");
        else
            failedOnce();
        waitFor(kAfterPress);
        return;
    }
    if (want == 2 && schemeKey) {
        const bool owned = engine::Prefs::getInt(schemeKey) == 1;
        const int price = view_.number(paths::croc2SchemePriceText(scheme_), kSchemePrice);
        if (!owned && !schemeTried_ && coins >= price) {
            schemeTried_ = true;
            // The swatch shows the scheme and its price tag, whose button buys it.
            if (press(schemeButton) && press("clrchanger.purchase" + number(4 + scheme_)) &&
                engine::Prefs::getInt(schemeKey) == 1) {
                printLine("store: bought colour scheme " + number(scheme_) + " of crocodile 2 for " +
                          number(price) + " coins");
                schemeWorn_ = true;
            } else {
                printLine("store: colour scheme " + number(scheme_) + " was not sold (" + lastWhy_ + ")");
            }
            waitFor(kAfterPress);
            return;
        }
        if (owned && !schemeWorn_) {
            schemeWorn_ = true;
            press(schemeButton);
            waitFor(kAfterPress);
            return;
        }
    }
    // A scheme previewed but not owned hides the select button: back to the free scheme.
    if (!press("Bus_Selection.crocselect") && want == 2) press("clrchanger.Color1Croc2");
    waitFor(kAfterPress);
}

void AutoplayBot::levelSelectStep() {
    const ScopeRange* r = range();
    const int env = r->env;
    if (wantStore() || !view_.active(paths::levelEnvironment(env))) {
        // To the store, or to another environment: back through the crocodile choice.
        press("Bus_Selection.back");
        waitFor(kAfterPress);
        return;
    }
    int target = nextLevel_;
    if (!levelOpen(view_, env, target)) {
        // Locked: the highest open level before it is won first, as a player opens levels.
        int below = target - 1;
        while (below >= 1 && !levelOpen(view_, env, below))
            --below;
        if (below < 1) {
            giveUp("no level of " + environmentName(env) + " is open on the level selection");
            return;
        }
        if (lossesAt(env, below) > options_.retries) {
            nextRange("locked: " + levelName(env, below) + " was not won");
            return;
        }
        // Won again and again without the next button opening: the game does not let it on.
        const LevelOutcome& opener = outcomeFor(env, below);
        if (opener.won && opener.attempts > options_.retries + 2) {
            nextRange("locked: winning " + levelName(env, below) + " did not open the level after it");
            return;
        }
        target = below;
    }
    int page = 0;
    levelTile(view_, env, target, &page);
    const int showing = shownPage(view_, env);
    if (page != 0 && showing != 0 && page != showing) {
        press(page > showing ? nextPageOperation(env) : previousPageOperation(env));
        waitFor(kAfterPress);
        return;
    }
    if (press(levelOperation(env, target))) {
        goalEnv_ = env;
        goalLevel_ = target;
    }
    waitFor(kAfterPress);
}

// ---- The level ----

void AutoplayBot::levelStep() {
    ScreenView::Crocodile croc;
    const bool inLevel = view_.crocodile(croc);
    if (phase_ == Phase::Intro) {
        if (inPhase() > kIntroBound) {
            giveUp(lastWhy_.empty() ? "the level's controls did not come on" : lastWhy_);
            return;
        }
        if (view_.playing()) {
            const uint64_t seed =
                mix(options_.seed * 1000003ull + static_cast<uint64_t>(attempt_.env * 100 + attempt_.level) +
                    static_cast<uint64_t>(lossesAt(attempt_.env, attempt_.level)) * 7919ull);
            pilot_->begin(engine_, seed);
            attempt_.live = true;
            setPhase(Phase::Playing);
            return;
        }
        // The first-time help's pages, then the instruction panel's Play button.
        for (const char* page : {"instructiontutorials.secondone", "instructiontutorials.thirdone",
                                 "instructiontutorials.fourthone", "instructiontutorials.fiveone"})
            if (pressable(page)) {
                press(page);
                waitFor(kAfterPress);
                return;
            }
        if (pressable("manage.instremove")) {
            press("manage.instremove");
            waitFor(kAfterPress);
            return;
        }
        lastWhy_ = "the instruction panel's Play button cannot be pressed and the controls are not on";
        return;
    }
    // The crocodile's death or its win celebration ends the level, as the player sees it.
    const bool lost = inLevel && croc.dying;
    const bool over = !inLevel || lost || croc.celebrating;
    if (phase_ == Phase::Playing) {
        if (over || inPhase() > options_.levelSeconds) {
            const std::string trouble = pilot_->trouble();
            if (!trouble.empty()) attempt_.trouble = trouble;
            pilot_->end(engine_, input_);
            attempt_.gameEnd = now();
            attempt_.realEnd = wallSeconds();
            if (over) {
                setPhase(Phase::Ending);
            } else {
                attempt_.timedOut = true;
                setPhase(Phase::Leaving);
            }
            return;
        }
        pilot_->step(engine_, input_);
        const std::string trouble = pilot_->trouble();
        if (!trouble.empty()) attempt_.trouble = trouble;
        return;
    }
    // Ending: the end panel shows the stars; the reward screen follows by itself.
    attempt_.failed = attempt_.failed || lost;
    if (view_.shown(paths::kEndCanvas) && view_.active(paths::kEndComplete)) {
        attempt_.winShown = true;
        int stars = 0;
        for (std::string_view s : {paths::kEndStar1.path(), paths::kEndStar2.path(), paths::kEndStar3.path()})
            stars += view_.active(s);
        attempt_.stars = std::max(attempt_.stars, stars);
    }
    if (inPhase() > kEndingBound) giveUp("the level ended but the reward screen did not come");
}

void AutoplayBot::leaveStep() {
    if (inPhase() > kLeavingBound) {
        giveUp("could not leave the level after its time limit" + (lastWhy_.empty() ? "" : ": " + lastWhy_));
        return;
    }
    // Pause, then the pause panel's Levels button back to the level selection.
    if (view_.shown(paths::kPauseCanvas))
        press("PauseSetting.NextButton");
    else if (!view_.shown(paths::kPauseWaitCanvas))
        press("PauseSetting.pause");
    waitFor(kAfterPress);
}

// ---- The reward screen ----

void AutoplayBot::rewardStep() {
    if (inPhase() > kRewardBound) {
        giveUp(lastWhy_.empty() ? "the reward screen showed no result" : lastWhy_);
        return;
    }
    const bool win = view_.active(paths::kRewardWinPanel);
    const bool loss = view_.active(paths::kRewardLosePanel);
    if (!win && !loss) {
        lastWhy_ = "the reward screen shows neither the win nor the loss panel";
        return;
    }
    if (inAttempt_) {
        std::string result;
        if (!win) {
            result = attempt_.timedOut ? "lost: time out" : "lost: killed";
            if (!attempt_.trouble.empty()) result += " (" + attempt_.trouble + ")";
            // A win the game showed or stored (the next level is current) must reach the reward
            // screen as a win; a loss shown after it is a fault of the game, reported as such.
            const st::Environment* e = st::environmentFor(attempt_.env);
            if (attempt_.winShown || (e && attempt_.env != st::kEnvJungle && attempt_.level < e->levelCount &&
                                      engine::Prefs::getInt(e->currentLevelKey) == attempt_.level + 1))
                result += " (game fault: the win was already counted, yet the reward screen shows the loss)";
        }
        finishAttempt(win, result);
        if (done_) return;
    }
    // On to the next level after a win; after a loss home to the start screen, from where the bot
    // walks the menus again.
    press(win ? "finalscene.NextButton" : "finalscene.GoMain");
    waitFor(kAfterPress);
}

}  // namespace app::bot
