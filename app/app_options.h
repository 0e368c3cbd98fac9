// AppOptions: the command line of the snapmire executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The frame times --dt accepts, in seconds: below the minimum, float game time would stop advancing
// over a long run; above the maximum, a frame is longer than the game's time cap.
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1.0;

struct AppOptions {
    bool headless = false;
    bool realtime = false;
    bool log = false;
    bool fresh = false;
    bool offline = false;
    bool noRender = false;
    bool fullscreen = false;
    float dt = 1.f / 60.f;
    std::optional<double> seconds;
    std::optional<uint64_t> frames;
    std::string scene;              // start here instead of the splash
    std::string script;             // play script to run
    std::string prefsPath;          // preference store file
    std::string screenshot;         // PNG written after the last frame
    std::string record;             // recording of the session written here
    std::string replay;             // recording to play again and check
    uint32_t checkpointEvery = 60;  // frames between a recording's checkpoints
    uint64_t seed = 1;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;             // --size: the window keeps it even where it does not fit the screen
    std::vector<std::string> toolArgs;  // "prefs ..." subcommand
    bool help = false;
    bool version = false;
    bool scriptHelp = false;  // list the play-script commands
    bool autoplay = false;    // the autoplay bot plays the game
    std::string autoplayScope = "all";
    uint64_t botSeed = 1;
};

// The game's version ("0.5.0"), from the project's version in CMake.
const char* versionText();

// Parses argv; on a malformed command line returns nothing and fills `error`.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
