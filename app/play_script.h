// PlayScript: a line-based script that drives the game headless and checks what happens.
//
// One command a line, '#' starts a comment. The commands are the rows of commands() (see
// script_command.h); `snapmire --script-help` lists them and README.md ("Play scripts") copies that
// list. A script fails at the first malformed line or failed expectation, naming the line, and stops
// at the first SIGINT or SIGTERM; it ends, passed, when the game asks to quit. A UTF-8 byte-order
// mark at the start is skipped; a NUL byte is an error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_loop.h"
#include "app/script_command.h"
#include "engine/core/engine.h"

namespace app {

struct ScriptHooks {
    // Writes a PNG of the current frame; empty when no renderer is available.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Takes each line a script prints ("show ..."); empty: standard output.
    std::function<void(const std::string& line)> print;
    // Paces the frames to real time (--realtime), so a person can watch a script play.
    bool realtime = false;
};

class PlayScript : public engine::EngineSystem {
  public:
    struct Line {
        int number = 0;
        std::string text;
        std::vector<std::string> words;
    };

    // The most a "frames" or "wait" line may ask for: beyond any real run, so a larger value is a
    // mistake in the script rather than a long test.
    static constexpr long kMaxFrames = 10'000'000;
    static constexpr double kMaxWaitSeconds = 86400;

    static std::optional<PlayScript> parse(const std::string& source, const std::string& name,
                                           std::string& error);
    static std::optional<PlayScript> load(const std::filesystem::path& path, std::string& error);

    // Runs the whole script on `engine` with a fixed frame time. Returns false with `failure`
    // ("script.txt:12: expect scene PlayScreen1: the scene is Loading") when a line fails. A game
    // that asks to quit ends the run after the frame that asked, at the end of that line: the run
    // has passed, and the lines after it are not run (see quitLine()).
    bool run(engine::Engine& engine, float dt, const ScriptHooks& hooks, std::string& failure);
    // After run(): the number of the line during which the game asked to quit (0: it did not) and
    // how many lines after it were left unrun.
    int quitLine() const { return quitLine_; }
    int linesNotRun() const { return linesNotRun_; }

    void sceneUnloading() override;
    // Stops the script with a failure once it has run `frames` frames in all (the fuzzer and the
    // monkey test bound each run this way; a normal run has no limit).
    void limitFrames(uint64_t frames) { frameBudget_ = frames; }

    // The language: every command and check, in the order the help lists them.
    static const std::vector<ScriptCommand>& commands();
    // The command list for --script-help: one usage line and its meaning per command.
    static std::string helpText();
    // The same list as the Markdown table of README.md ("| command | meaning |" and its rows).
    static std::string markdownTable();

  private:
    // The command whose name starts at word `at` of `words`, with a fitting number of arguments;
    // null with the reason in `why` otherwise.
    static const ScriptCommand* lookup(const std::vector<std::string>& words, size_t at, std::string& why);
    // Runs the command whose name starts at word `at` of the line (0, or past "at switch").
    bool execute(const Line& line, size_t at, std::string& why);
    // Runs `count` frames; false when a SIGINT or SIGTERM or the frame budget stopped them.
    bool frames(long count);
    // True, with the reason in `why`, once a stop signal has arrived or the budget is spent.
    bool stopped(std::string& why) const;
    // Writes a line the script prints, through the hooks or to standard output.
    void print(const std::string& line) const;

    std::string name_;
    std::vector<Line> lines_;
    engine::Engine* engine_ = nullptr;
    float dt_ = 1.f / 60.f;
    uint64_t frameBudget_ = UINT64_MAX;
    uint64_t framesRun_ = 0;
    int quitLine_ = 0;
    int linesNotRun_ = 0;
    const ScriptHooks* hooks_ = nullptr;
    std::optional<FramePacer> pacer_;  // with ScriptHooks::realtime
    struct Deferred {
        Line line;
        size_t at;
    };
    std::vector<Deferred> atSwitch_;
    std::string deferredFailure_;
};

}  // namespace app
