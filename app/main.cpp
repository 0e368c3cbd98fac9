// snapmire: plays the game in a window, or headless for tests, tools and machines without a screen.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/bot/autoplay_bot.h"
#include "app/game_app.h"
#include "app/headless_loop.h"
#include "app/play_script.h"
#include "app/prefs_tool.h"
#include "app/replay/recording.h"
#include "app/replay/session_recorder.h"
#include "app/replay/session_replay.h"
#include "app/session_log.h"
#include "app/window_loop.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "engine/render/font.h"

namespace {
// A desktop session to open a window on. Without one the game runs headless instead of failing.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The session log's first line: the version, the wall-clock time and the command line.
std::string sessionHeader(const std::vector<std::string>& args) {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    if (std::tm utc{}; gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::string line = std::string("snapmire ") + app::versionText() + ", session started " + when;
    if (!args.empty()) line += "; options:";
    for (const std::string& a : args)
        line += " " + a;
    return line;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = app::parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "snapmire: %s\n\n%s", error.c_str(), app::usageText());
        return 2;
    }
    app::AppOptions options = *parsed;
    if (options.help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("snapmire %s\n", app::versionText());
        return 0;
    }
    if (options.scriptHelp) {
        std::fputs(app::PlayScript::helpText().c_str(), stdout);
        return 0;
    }
    if (!options.toolArgs.empty()) {
        std::filesystem::path store = options.prefsPath.empty() ? engine::defaultPrefStorePath()
                                                                : std::filesystem::path(options.prefsPath);
        return app::runPrefsTool(options.toolArgs, store, std::cout, std::cerr);
    }

    // Scripts always run headless, at the fixed frame time.
    if (!options.script.empty()) options.headless = true;

    // A replay runs the recorded session: its seed, frame time, first scene, screen and store.
    std::unique_ptr<app::SessionReplay> replay;
    if (!options.replay.empty()) {
        auto recording = app::Recording::read(options.replay, error);
        if (!recording) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return 2;
        }
        replay = std::make_unique<app::SessionReplay>(std::move(*recording), options.replay);
        options = replay->options(options);
    }

    // A replay with no display to show it on checks it headless, as fast as it goes.
    if (replay && !hasDisplay()) options.headless = true;
    if (!options.headless && !hasDisplay()) {
        std::fprintf(stderr,
                     "snapmire: no display found; running headless in real time. Press Ctrl-C to stop.\n");
        options.log = true;
        options.headless = true;
        options.realtime = true;
    }

    // Without its font the game has no texts: say which package brings it before anything starts.
    if (const std::string font = engine::Font::defaultPath(); !std::filesystem::is_regular_file(font)) {
        std::fprintf(stderr, "snapmire: the UI font %s is missing; install the fonts-dejavu-core package\n",
                     font.c_str());
        return 1;
    }
    // A session on the player's own progress keeps its log for a bug report; test runs (a fresh or
    // named store, a script, a replay) leave the player's logs alone.
    if (!options.fresh && options.prefsPath.empty() && options.script.empty() && options.replay.empty()) {
        if (!app::startSessionLog(engine::stateFolder(), sessionHeader(args), error))
            std::fprintf(stderr, "snapmire: %s; playing without a log file\n", error.c_str());
    }

    app::GameApp game(options);
    if (!game.init(error)) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return 2;
    }
    app::installInterruptHandler();
    if (replay) replay->attach(game.engine());

    // Recording starts before the first scene is built, so the replay builds it the same way.
    std::unique_ptr<app::SessionRecorder> recorder;
    if (!options.record.empty()) {
        app::RecordingHeader header;
        header.build = app::versionText();
        header.seed = options.seed;
        header.dt = options.dt;
        header.checkpointEvery = options.checkpointEvery;
        header.scene = options.scene;
        header.offline = options.offline;
        header.width = engine::Input::screenWidth();
        header.height = engine::Input::screenHeight();
        header.window = !options.headless;
        header.freshStore = options.fresh;
        header.store = engine::Prefs::store().entries();
        recorder = app::SessionRecorder::start(game.engine(), options.record, std::move(header), error);
        if (!recorder) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return 1;
        }
    }
    // Closes the recording; a recording that could not be written fails the run.
    auto finishRecording = [&recorder](int status) {
        std::string why;
        if (recorder && !recorder->finish(why)) {
            std::fprintf(stderr, "snapmire: %s\n", why.c_str());
            return status == 0 ? 1 : status;
        }
        return status;
    };

    if (!options.script.empty()) {
        auto script = app::PlayScript::load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return 2;
        }
        if (!game.startFirstScene(error)) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return 2;
        }
        app::ScriptHooks hooks;
        hooks.realtime = options.realtime;
        hooks.screenshot = [&game](const std::string& path, std::string& why) {
            return game.screenshot(path, why);
        };
        std::string failure;
        if (!script->run(game.engine(), options.dt, hooks, failure)) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return finishRecording(1);
        }
        if (!options.screenshot.empty() && !game.screenshot(options.screenshot, error)) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return finishRecording(1);
        }
        // A quit request ends the run as it ends a window run, with the same exit code (0).
        if (script->quitLine() > 0)
            std::printf("%s:%d: the game quit; the script ends here (%d later line%s not run)\n",
                        options.script.c_str(), script->quitLine(), script->linesNotRun(),
                        script->linesNotRun() == 1 ? "" : "s");
        std::printf("%s: passed\n", options.script.c_str());
        return finishRecording(0);
    }

    if (!game.startFirstScene(error)) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return 2;
    }
    // The autoplay bot decides before every frame, in a window or headless.
    std::unique_ptr<app::bot::AutoplayBot> bot;
    std::function<bool()> beforeFrame;
    if (options.autoplay) {
        app::bot::BotOptions botOptions;
        botOptions.scope = *app::bot::parseBotScope(options.autoplayScope, error);
        botOptions.seed = options.botSeed;
        botOptions.announce = options.realtime || !options.headless;
        bot = std::make_unique<app::bot::AutoplayBot>(game.engine(), options.dt, std::move(botOptions));
        beforeFrame = [&bot] { return bot->step(); };
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = engine::Time::unscaledTime();
    // The bot's last word: its summary when it was stopped early, the speed, and its exit code.
    auto botExit = [&]() {
        if (!bot) return 0;
        if (!bot->done()) {
            std::printf("autoplay: stopped before the end (%s)\n%s\n",
                        app::interrupted() ? app::interruptName() : "a stop option", bot->summary().c_str());
            return 1;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double played = engine::Time::unscaledTime() - gameStart;
        std::printf("autoplay: %.1f s of game time in %.1f s of wall time (%.1fx real time)\n", played, wall,
                    wall > 0.0 ? played / wall : 0.0);
        return bot->exitCode();
    };
    // A run a signal ended says how far it got and fails, so a stopped run never passes for a whole one.
    auto stoppedBySignal = [&](uint64_t frames) {
        std::fprintf(stderr, "snapmire: stopped by %s after %llu frames (%.1f s of game time)\n",
                     app::interruptName(), static_cast<unsigned long long>(frames),
                     engine::Time::unscaledTime() - gameStart);
        return app::interruptExitCode();
    };
    // The replay's verdict: 0 when it ended in the recorded state, 1 where it diverged.
    auto finishReplay = [&] {
        if (app::interrupted()) return stoppedBySignal(static_cast<uint64_t>(engine::Time::frameCount()));
        std::string report;
        const bool same = replay->finish(report);
        std::fprintf(same ? stdout : stderr, "%s\n", report.c_str());
        if (!options.screenshot.empty() && !game.screenshot(options.screenshot, error)) {
            std::fprintf(stderr, "snapmire: %s\n", error.c_str());
            return 1;
        }
        return same ? 0 : 1;
    };
    if (!options.headless) {
        app::WindowLoopOptions window;
        window.width = options.width;
        window.height = options.height;
        window.fullscreen = options.fullscreen;
        window.fitToScreen = !options.sizeGiven;
        window.dt = options.dt;
        window.frames = options.frames;
        window.seconds = options.seconds;
        window.screenshot = options.screenshot;
        window.attachRenderer = [&game](engine::Engine&, engine::RenderSystem& r) { game.attachRenderer(r); };
        window.detachRenderer = [&game](engine::Engine&, engine::RenderSystem& r) { game.detachRenderer(r); };
        window.beforeFrame = beforeFrame;
        if (replay) {
            // The window steps its fixed frame time, the recording's; a recording whose frame time
            // changes on the way (no loop of this game makes one) stops there and says so.
            window.windowInput = false;
            window.beforeFrame = [&replay, dt = options.dt] {
                float frameTime = dt;
                return replay->beforeFrame(frameTime) && frameTime == dt;
            };
        }
        std::string windowError;
        // The loop fails only when no window or GPU context can be had.
        if (app::runWindowLoop(game.engine(), window, &windowError) == 0) {
            if (replay) return finishReplay();
            if (app::interrupted() && !bot)
                return finishRecording(stoppedBySignal(static_cast<uint64_t>(engine::Time::frameCount())));
            return finishRecording(botExit());
        }
        // No screen here: the game still runs, headless and in real time, like ./x play does.
        std::fprintf(stderr,
                     "snapmire: no window (%s); running headless in real time. Press Ctrl-C to stop.\n",
                     windowError.c_str());
        engine::Log::setEcho(true);
        options.realtime = true;
    }
    if (replay) {
        replay->runHeadless();
        return finishReplay();
    }
    app::HeadlessLoopOptions loop;
    loop.dt = options.dt;
    loop.realtime = options.realtime;
    loop.seconds = options.seconds;
    loop.frames = options.frames;
    loop.beforeFrame = beforeFrame;
    // Without the bot (which gives up on an error screen itself), a scene that could not be built
    // ends the run with its message: a headless run that showed nothing is no success.
    std::string sceneError;
    if (!bot) {
        loop.beforeFrame = [&game, &sceneError, scene = std::string("\n")]() mutable {
            // One frame on the error screen, so that a screenshot shows it, then the run ends.
            if (!sceneError.empty()) return false;
            const std::string& now = game.engine().scenes().activeName();
            if (now == scene) return true;
            scene = now;
            sceneError = app::sceneErrorMessage(game.engine().world());
            return true;
        };
    }
    const uint64_t frames = app::runHeadlessLoop(game.engine(), loop);
    if (!bot && sceneError.empty()) sceneError = app::sceneErrorMessage(game.engine().world());
    // The picture is taken in any case: of an error screen too, which shows what went wrong.
    const bool pictured = options.screenshot.empty() || game.screenshot(options.screenshot, error);
    if (!sceneError.empty()) {
        std::fprintf(stderr, "snapmire: scene %s: %s\n", game.engine().scenes().activeName().c_str(),
                     sceneError.c_str());
        return finishRecording(2);
    }
    if (app::interrupted() && !bot) return finishRecording(stoppedBySignal(frames));
    if (!pictured) {
        std::fprintf(stderr, "snapmire: %s\n", error.c_str());
        return finishRecording(1);
    }
    return finishRecording(botExit());
}
