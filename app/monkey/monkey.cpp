// snapmire_monkey: plays the game headless with random input and checks it every frame.
//
//   snapmire_monkey --seconds 60 --seed 7 --store fresh|odd [--max-frame-ms 100] [--marker]
//                   [--commits] [--bot] [--realtime]
//   snapmire_monkey --check-store PATH [--marker]
//
// Input comes through the real input path: taps anywhere and on the buttons on screen (which walks
// the menus), drags, held buttons, keys, virtual axes, and now and then rapid scene loads with a
// random environment and level, as the menus would make them. The store is a real file, fresh or
// filled with odd values (out of range, of the other kind, at the edge of the int range). After
// every frame: no error screen; "TotalCoins" never negative; every value the game wrote lies in its
// key's range; the time scale is one the game sets (1, the instruction pause 0.0001, the pause
// 0.000001); with --max-frame-ms, no frame without a scene load took longer (in processor time). A crash or
// sanitizer report ends the process. --marker writes a frame number and its check value into the store every
// frame and prints "saved N" once frame N is on disk, for the kill soak; --check-store checks a store
// left by a killed run: integrity, ranges and, with --marker, one whole frame. --commits prints the
// store's values at start ("start") and every batch as it is about to be saved ("commit SECONDS
// PROGRESS", the monotonic clock, 1 when a key of a won level, a reward or a purchase is in it), each value
// on a line "KEY<tab>int|float<tab>VALUE" as `snapmire prefs dump` prints it, for the power-cut harness.
// --bot lets the autoplay bot play (it wins levels) instead of random input. --realtime paces the
// frames to 60 a second, as a player's game runs, instead of as fast as the machine allows.
#include <sqlite3.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <charconv>

#include "app/bot/autoplay_bot.h"
#include "app/game_app.h"
#include "app/headless_loop.h"
#include "app/monkey/key_ranges.h"
#include "content/scenes/level_records.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace {

namespace fs = std::filesystem;
using app::monkey::outOfRange;

constexpr char kMarkerFrame[] = "MonkeyFrame";
constexpr char kMarkerCheck[] = "MonkeyCheck";
int32_t markerCheckOf(int32_t frame) {
    return static_cast<int32_t>((static_cast<int64_t>(frame) * 7 + 3) % 1000000007);
}

struct Options {
    double seconds = 60;
    uint64_t seed = 1;
    std::string store = "fresh";  // fresh, odd, or a path to use as it is
    double maxFrameMs = 0;        // 0: not checked
    bool marker = false;
    bool commits = false;
    bool bot = false;
    bool realtime = false;
    std::string checkStore;
};

[[noreturn]] void usage(const char* problem) {
    std::fprintf(
        stderr,
        "snapmire_monkey: %s\nusage: snapmire_monkey [--seconds S] [--seed N] [--store fresh|odd|PATH]"
        " [--max-frame-ms MS] [--marker] [--commits] [--bot] [--realtime]\n       snapmire_monkey "
        "--check-store PATH [--marker]\n",
        problem);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage((a + " needs a value").c_str());
            return argv[++i];
        };
        auto number = [&](double min) {
            std::string v = value();
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(d) || d < min) usage((a + " takes a number").c_str());
            return d;
        };
        if (a == "--seconds")
            o.seconds = number(0);
        else if (a == "--seed")
            o.seed = static_cast<uint64_t>(number(0));
        else if (a == "--store")
            o.store = value();
        else if (a == "--max-frame-ms")
            o.maxFrameMs = number(0);
        else if (a == "--marker")
            o.marker = true;
        else if (a == "--commits")
            o.commits = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--realtime")
            o.realtime = true;
        else if (a == "--check-store")
            o.checkStore = value();
        else
            usage(("unknown option " + a).c_str());
    }
    return o;
}

// A store a run left behind (killed or not): the database's own integrity check, then every key's
// range and, for marker runs, one whole frame. Prints "frame N" for the soak.
int checkStore(const Options& o) {
    // The level keys' ranges come from the level files, as in the game.
    content::level::installLevelCounts();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(o.checkStore.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "check: %s cannot be opened\n", o.checkStore.c_str());
        return 1;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string integrity;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (integrity != "ok") {
        std::fprintf(stderr, "check: %s is corrupt: %.200s\n", o.checkStore.c_str(), integrity.c_str());
        return 1;
    }
    engine::SqlitePrefStore::Options options;
    options.createIfMissing = false;
    options.setAsideBadFile = false;
    std::string error;
    auto store = engine::SqlitePrefStore::open(o.checkStore, options, &error);
    if (!store) {
        std::fprintf(stderr, "check: %s\n", error.c_str());
        return 1;
    }
    // The level keys' ranges follow the levels the content holds.
    try {
        content::level::installLevelCounts();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "check: the level files cannot be read: %s\n", e.what());
        return 2;
    }
    for (const auto& [key, value] : store->entries())
        if (std::string problem = outOfRange(key, value); !problem.empty()) {
            std::fprintf(stderr, "check: %s\n", problem.c_str());
            return 1;
        }
    if (o.marker) {
        const engine::PrefValue* frame = store->find(kMarkerFrame);
        const engine::PrefValue* check = store->find(kMarkerCheck);
        if (!frame && !check) {
            std::printf("frame 0\n");
            return 0;
        }
        if (!frame || !check || check->intValue != markerCheckOf(frame->intValue)) {
            std::fprintf(stderr, "check: the store holds parts of two frames (%d, %d)\n",
                         frame ? frame->intValue : -1, check ? check->intValue : -1);
            return 1;
        }
        std::printf("frame %d\n", frame->intValue);
    }
    return 0;
}

// One value as `snapmire prefs dump` prints it.
void appendValue(std::string& out, std::string_view key, const engine::PrefValue& v) {
    char number[32];
    auto [end, ec] = v.kind == engine::PrefKind::Int
                         ? std::to_chars(number, number + sizeof number, v.intValue)
                         : std::to_chars(number, number + sizeof number, v.floatValue);
    (void)ec;
    out.append(key).append(v.kind == engine::PrefKind::Int ? "\tint\t" : "\tfloat\t");
    out.append(number, end).append("\n");
}

void writeOut(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Prints the store's values, then every batch it saves, just before it saves it.
void printCommits() {
    std::string out = "start\n";
    for (const auto& [key, value] : engine::Prefs::store().entries())
        appendValue(out, key, value);
    writeOut(out);
    engine::Prefs::store().onSave([](std::span<const engine::PrefChange> batch) {
        bool progress = false;
        std::string lines;
        for (const engine::PrefChange& change : batch) {
            progress = progress || game::state::keys::marksProgress(change.key);
            appendValue(lines, change.key, change.value);
        }
        char head[64];
        std::snprintf(head, sizeof head, "commit %.6f %d\n", monotonicSeconds(), progress ? 1 : 0);
        writeOut(head + lines);
    });
}

// Odd values a player's store may hold after other builds, tools or hand edits.
void fillOddStore(const fs::path& path, std::mt19937_64& rng) {
    auto store = engine::SqlitePrefStore::open(path);
    if (!store) usage("the odd store cannot be made");
    namespace keys = game::state::keys;
    std::uniform_int_distribution<int> pick(0, 3);
    const int32_t edges[] = {-2147483647 - 1, -1, 0, 2147483647};
    for (const keys::KeyInfo& info : keys::allKeys()) {
        const int32_t edge = edges[pick(rng)];
        if (info.kind == engine::PrefKind::Float)
            pick(rng) == 0 ? (void)store->setInt(info.key, 1)
                           : (void)store->setFloat(info.key, pick(rng) * 1.75f - 1.f);
        else
            pick(rng) == 0 ? (void)store->setFloat(info.key, 2.5f)
                           : (void)store->setInt(info.key, pick(rng) < 2 ? edge : pick(rng));
    }
    store->setInt(keys::kEnv, std::uniform_int_distribution<int>(0, 9)(rng));
    store->setInt(keys::kTotalCoins, 2147483000);
    store->setInt("unknown key", 5);
}

class Monkey {
  public:
    Monkey(app::GameApp& game, const Options& o) : game_(game), engine_(game.engine()), o_(o), rng_(o.seed) {}

    int run() {
        snapshot();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        int32_t frame = 0;
        std::unique_ptr<app::bot::AutoplayBot> bot;
        if (o_.bot) {
            app::bot::BotOptions botOptions;
            std::string error;
            botOptions.scope = *app::bot::parseBotScope("all", error);
            botOptions.seed = o_.seed;
            bot = std::make_unique<app::bot::AutoplayBot>(engine_, 1.f / 60.f, std::move(botOptions));
        }
        while (!app::interrupted() &&
               std::chrono::duration<double>(Clock::now() - start).count() < o_.seconds) {
            if (bot) {
                if (!bot->step()) break;
            } else {
                act();
            }
            if (o_.marker) {
                engine::Prefs::setInt(kMarkerFrame, frame + 1);
                engine::Prefs::setInt(kMarkerCheck, markerCheckOf(frame + 1));
            }
            if (o_.realtime) std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 16667));
            const std::string before = engine_.scenes().activeName();
            // The frame's logic is timed in processor time of this thread, so a busy machine that
            // holds the process back does not count.
            const double t0 = threadMilliseconds();
            engine_.frame(1.f / 60.f);
            const double ms = threadMilliseconds() - t0;
            ++frame;
            if (o_.marker) {
                char line[32];
                int n = std::snprintf(line, sizeof line, "saved %d\n", frame);
                if (write(1, line, static_cast<size_t>(n)) < 0) return 1;
            }
            const std::string& scene = engine_.scenes().activeName();
            scenes_.insert(scene);
            const bool loaded = scene != before || loadedThisFrame_;
            loadedThisFrame_ = false;
            if (!loaded) slowest_ = std::max(slowest_, ms);
            if (std::string problem = check(ms, loaded); !problem.empty()) {
                std::fprintf(stderr, "monkey: frame %d, scene %s, seed %llu: %s\n", frame, scene.c_str(),
                             static_cast<unsigned long long>(o_.seed), problem.c_str());
                return 1;
            }
        }
        std::string visited;
        for (const std::string& s : scenes_)
            visited += " " + s;
        const double ran = std::chrono::duration<double>(Clock::now() - start).count();
        // A run cut short by a signal checked less than it was asked to: it says so and fails.
        if (app::interrupted())
            std::fprintf(stderr, "monkey: stopped by %s after %.1f s of the %.0f s asked; ",
                         app::interruptName(), ran, o_.seconds);
        else
            std::fprintf(stderr, "monkey: ");
        std::fprintf(stderr,
                     "%d frames in %.0f s, seed %llu, %s store: %d button taps, %d taps, %d drags, %d keys,"
                     " %d axes, %d holds, %d scene loads; slowest frame without a load %.1f ms; scenes:%s\n",
                     frame, ran, static_cast<unsigned long long>(o_.seed), o_.store.c_str(), counts_[0],
                     counts_[1], counts_[2], counts_[3], counts_[4], counts_[5], counts_[6], slowest_,
                     visited.c_str());
        return app::interrupted() ? app::interruptExitCode() : 0;
    }

  private:
    static double threadMilliseconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

    // The values the store started with: keys the game leaves alone may keep an odd value.
    void snapshot() {
        for (const auto& [key, value] : engine::Prefs::store().entries())
            initial_[key] = value;
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    engine::Vec2 anywhere() {
        return {static_cast<float>(between(0, engine::Input::screenWidth())),
                static_cast<float>(between(0, engine::Input::screenHeight()))};
    }

    // The centre of a random button a finger could press now, if any.
    std::optional<engine::Vec2> someButton() {
        engine::UiSystem* ui = engine::UiSystem::instance();
        if (!ui) return std::nullopt;
        std::vector<std::string> operations;
        engine_.world().forEachActive([&](engine::Object& o) {
            if (auto* b = o.get<engine::Button>()) {
                for (const auto& binding : b->onClick)
                    operations.push_back(binding.operation);
                for (const auto& binding : b->onPress)
                    operations.push_back(binding.operation);
            }
            return false;
        });
        // Among the buttons a finger could reach now (not covered, on an enabled canvas).
        std::vector<engine::Vec2> reachable;
        for (const std::string& op : operations)
            if (engine::ButtonLookup lookup = ui->findButton(op); lookup.found)
                reachable.push_back(lookup.position);
        if (reachable.empty()) return std::nullopt;
        return reachable[static_cast<size_t>(between(0, static_cast<int>(reachable.size()) - 1))];
    }

    void act() {
        engine::Input* input = engine::Input::instance();
        if (!input) return;
        ++tick_;
        // Fingers: 1 taps and drags, 2 holds a button.
        if (tapUntil_ && tick_ >= tapUntil_) {
            input->injectPointer(engine::TouchPhase::Ended, tapAt_, 1);
            tapUntil_ = 0;
        } else if (tapUntil_ && dragging_) {
            tapAt_ += dragStep_;
            input->injectPointer(engine::TouchPhase::Moved, tapAt_, 1);
        }
        if (holdUntil_ && tick_ >= holdUntil_) {
            input->injectPointer(engine::TouchPhase::Ended, holdAt_, 2);
            holdUntil_ = 0;
        }
        for (auto it = keys_.begin(); it != keys_.end();) {
            if (tick_ >= it->second) {
                input->injectKey(it->first, false);
                it = keys_.erase(it);
            } else {
                ++it;
            }
        }
        if (axisUntil_ && tick_ >= axisUntil_) {
            input->clearScriptAxes();
            axisUntil_ = 0;
        }

        if (!tapUntil_ && chance(0.06)) {
            std::optional<engine::Vec2> button = chance(0.6) ? someButton() : std::nullopt;
            tapAt_ = button ? *button : anywhere();
            dragging_ = !button && chance(0.3);
            dragStep_ = {static_cast<float>(between(-30, 30)), static_cast<float>(between(-30, 30))};
            tapUntil_ = tick_ + (dragging_ ? between(5, 40) : between(1, 4));
            input->injectPointer(engine::TouchPhase::Began, tapAt_, 1);
            ++counts_[button ? 0 : dragging_ ? 2 : 1];
            lastAction_ = std::string(button      ? "a tap on a button"
                                      : dragging_ ? "a drag"
                                                  : "a tap") +
                          " at " + std::to_string(static_cast<int>(tapAt_.x)) + ", " +
                          std::to_string(static_cast<int>(tapAt_.y));
        }
        if (chance(0.03)) {
            const auto key = static_cast<engine::Key>(between(1, engine::kKeyCount - 1));
            if (!keys_.count(key)) {
                input->injectKey(key, true);
                keys_[key] = tick_ + between(1, 90);
                ++counts_[3];
            }
        }
        if (!axisUntil_ && chance(0.01)) {
            const char* axes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
            input->setScriptAxis(axes[between(0, 3)], static_cast<float>(between(-100, 100)) / 100.f);
            axisUntil_ = tick_ + between(20, 240);
            ++counts_[4];
        }
        if (!holdUntil_ && chance(0.01)) {
            if (std::optional<engine::Vec2> button = someButton()) {
                holdAt_ = *button;
                input->injectPointer(engine::TouchPhase::Began, holdAt_, 2);
                holdUntil_ = tick_ + between(10, 180);
                ++counts_[5];
                lastAction_ = "a held button";
            }
        }
        // Rapid scene changes: a random scene, environment and level, sometimes frame after frame.
        if (loadsLeft_ > 0 || chance(0.001)) {
            if (loadsLeft_ == 0) loadsLeft_ = chance(0.3) ? between(2, 4) : 1;
            --loadsLeft_;
            std::span<const game::state::Environment> envs = game::state::environments();
            const game::state::Environment& env =
                envs[static_cast<size_t>(between(0, static_cast<int>(envs.size()) - 1))];
            engine::Prefs::setInt(game::state::keys::kEnv, env.env);
            engine::Prefs::setInt(env.currentLevelKey, between(1, env.levelCount()));
            engine::SceneManager& scenes = engine_.scenes();
            scenes.load(between(0, scenes.count() - 1));
            loadedThisFrame_ = true;
            ++counts_[6];
        }
    }

    std::string check(double ms, bool loaded) {
        if (engine::Object* error = engine_.world().findPath("/ErrorCanvas")) {
            (void)error;
            return "the scene shows the error screen (see the log)";
        }
        for (const auto& [key, value] : engine::Prefs::store().entries()) {
            auto it = initial_.find(key);
            if (it != initial_.end() && it->second == value) continue;  // as it came, odd or not
            if (key == game::state::keys::kTotalCoins && value.kind == engine::PrefKind::Int &&
                value.intValue < 0)
                return "TotalCoins is negative: " + std::to_string(value.intValue);
            if (std::string problem = outOfRange(key, value); !problem.empty()) return problem;
        }
        const float scale = engine::Time::timeScale();
        if (scale != 1.f && scale != 0.0001f && scale != 0.000001f)
            return "the time scale is " + std::to_string(scale) + ", which the game never sets";
        if (o_.maxFrameMs > 0 && !loaded && ms > o_.maxFrameMs)
            return "a frame took " + std::to_string(ms) + " ms of logic (after " + lastAction_ + ")";
        return {};
    }

    app::GameApp& game_;
    engine::Engine& engine_;
    Options o_;
    std::mt19937_64 rng_;
    std::map<std::string, engine::PrefValue> initial_;
    std::set<std::string> scenes_;
    uint64_t tick_ = 0, tapUntil_ = 0, holdUntil_ = 0, axisUntil_ = 0;
    engine::Vec2 tapAt_{0.f}, holdAt_{0.f}, dragStep_{0.f};
    bool dragging_ = false;
    std::map<engine::Key, uint64_t> keys_;
    int loadsLeft_ = 0;
    bool loadedThisFrame_ = false;
    int counts_[7] = {};
    std::string lastAction_ = "nothing";
    double slowest_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (!o.checkStore.empty()) return checkStore(o);

    fs::path temp;
    fs::path store = o.store;
    if (o.store == "fresh" || o.store == "odd") {
        std::string pattern = (fs::temp_directory_path() / "snapmire-monkey-XXXXXX").string();
        if (!mkdtemp(pattern.data())) usage("no temporary folder");
        temp = pattern;
        store = temp / "prefs.db";
        if (o.store == "odd") {
            std::mt19937_64 rng(o.seed);
            fillOddStore(store, rng);
        }
    }
    int status = 0;
    {
        app::AppOptions options;
        options.headless = true;
        options.prefsPath = store.string();
        options.seed = o.seed;
        app::GameApp game(options);
        std::string error;
        if (!game.init(error) || !game.startFirstScene(error)) {
            std::fprintf(stderr, "snapmire_monkey: %s\n", error.c_str());
            return 2;
        }
        app::installInterruptHandler();
        if (o.commits) printCommits();
        status = Monkey(game, o).run();
    }
    if (!temp.empty()) {
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
    return status;
}
