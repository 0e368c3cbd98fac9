/*
 * Turns the words of the command line into an AppOptions, or into one error sentence when they are
 * malformed. parseOptions walks the words once, left to right: a lambda handles the options,
 * another fetches their values by moving the shared index, and the words left over go to the prefs
 * subcommand or end the parse. Numbers pass through two strict wrappers around the C parsers.
 * Rules about combinations of options are checked after the last word, so they hold in whatever
 * order the options were typed.
 */
#include "app/app_options.h"

#include "app/bot/bot_scope.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
// The C parsers skip leading blanks and take a sign ("  -1" reads as 2^64 - 1 unsigned), so a value
// must start with a digit (or a point) and be read to its end.
bool startsLikeANumber(const std::string& s) {
    // The rule on the first character also turns away "inf" and "nan", which strtod would accept.
    return !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '.');
}
// Accepts "2", ".5" and "1e-3"; refuses "5s", where the parse stops at the s, and ".", where
// nothing is converted. `out` may have been written even when the result is false, so callers must
// test the result before they use the number.
bool parseDouble(const std::string& s, double& out) {
    if (!startsLikeANumber(s)) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // "1e999" overflows and is refused through errno; the test on `end` demands that the whole
    // text was used.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
// Base 10 is fixed: "010" is ten, and "0x10" is refused because the parse stops at the x.
// 18446744073709551615 is the largest value taken; one more sets errno and fails.
bool parseUnsigned(const std::string& s, uint64_t& out) {
    if (!startsLikeANumber(s) || s[0] == '.') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}
}  // namespace

const char* versionText() {
    return SNAPMIRE_VERSION;
}

const char* usageText() {
    // The defaults and limits in this text are typed by hand (1/60, 0.0001 to 1, 60 frames,
    // 1280x720). They repeat AppOptions, the frame time constants and the checks in parseOptions,
    // so a change there needs one here too.
    return "usage: snapmire [options]\n"
           "       snapmire [--prefs PATH] prefs dump | get KEY | set KEY int|float VALUE\n"
           "options:\n"
           "  --headless          run without a window or sound, at a fixed frame time\n"
           "  --dt SECONDS        frame time of the headless loop (default 1/60; 0.0001 to 1)\n"
           "  --realtime          pace the headless loop (and a play script) to real time\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frames N          stop after N frames\n"
           "  --scene NAME        start from this scene instead of the splash\n"
           "  --script FILE       run a play script and exit (non-zero when it fails)\n"
           "  --script-help       list the commands of play scripts\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --record FILE       record the session (seed, frame times, every input, and the\n"
           "                      state every few frames) into FILE, in a window or headless\n"
           "  --replay FILE       play a recording again (headless, or in a window) and check that\n"
           "                      it ends in the recorded state; exits 1 where it diverges\n"
           "  --checkpoint-every N  frames between the checkpoints of --record (default 60)\n"
           "  --no-render         headless: draw only the frames that screenshots take, not every\n"
           "                      frame after the first one (without it, headless runs draw nothing\n"
           "                      until a screenshot is asked for, then every frame)\n"
           "  --log               print the debug log to standard error\n"
           "  --seed N            seed of the game's random source (default 1)\n"
           "  --prefs PATH        preference store file (default: the user's data folder)\n"
           "  --fresh             start from an empty, temporary preference store\n"
           "  --offline           behave as if there were no internet connection\n"
           "  --fullscreen        open the window in full screen\n"
           "  --size WxH          window size (default 1280x720, made smaller to fit the screen)\n"
           "  --autoplay [SCOPE]  the autoplay bot plays the game through its menus and levels, as a\n"
           "                      player would, and logs each level; SCOPE is all (default), beach,\n"
           "                      forest, jungle, water, or one with a level or range (water:5,\n"
           "                      beach:1-3); exits 0 when every level of the scope was won\n"
           "  --bot-seed N        varies the autoplay bot's choices (default 1)\n"
           "  --version           print the game's version\n"
           "  --help              this text\n"
           "environment:\n"
           "  SNAPMIRE_CONTENT_DIR  read the level and game data from this folder instead of the\n"
           "                      installed share/snapmire/data\n"
           "  XDG_DATA_HOME       where progress and settings are kept (default ~/.local/share)\n"
           "  XDG_STATE_HOME      where the session logs are kept (default ~/.local/state)\n"
           "files:\n"
           "  $XDG_DATA_HOME/snapmire/prefs.db\n"
           "                      progress, coins and settings (~/.local/share/snapmire/prefs.db);\n"
           "                      the screenshot a share sends, GamePromo.png, goes in a folder beside it\n"
           "  $XDG_STATE_HOME/snapmire/snapmire.log, snapmire.log.1\n"
           "                      the debug log of this session and the one before\n"
           "                      (~/.local/state/snapmire/), written when a session plays on your own\n"
           "                      progress (not with --fresh, --prefs, --script or --replay)\n"
           "  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
           "                      the font of the texts (Debian's fonts-dejavu-core)\n";
}

// `args` must start after the program's name, since the walk begins at index 0 and would refuse
// the name as an unknown option. The first error ends the parse. An option given twice keeps its
// last value.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    // Declared outside the loop because both lambdas capture it by reference. With "--frames 100
    // --log", `value` moves it from 0 to 1, and the loop's own step then lands on 2.
    size_t i = 0;
    bool prefsTool = false;
    // Takes the word after the current one, whatever it looks like: "--scene --log" asks for a
    // scene called "--log". The pointer leads into `args`, so nothing is copied; null means the
    // line ended too early and `error` is set.
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // Reads the option at args[i] (and its value); false on an error, with `error` set. Sets
    // `known` false, without an error, for a word that is no option.
    auto option = [&](bool& known) -> bool {
        known = true;
        // Bound to the option's own word, so it still names the option in the branches and
        // messages below after `value` has moved the index.
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--fresh") {
            o.fresh = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--no-render") {
            o.noRender = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted here. The rest of the line is still parsed, so "--help --bogus" is
            // refused.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script-help") {
            o.scriptHelp = true;
        } else if (a == "--dt" || a == "--seconds") {
            const std::string* v = value(a);
            double d;
            if (!v) return false;
            // A frame time too small for game time to advance would never reach --seconds.
            const bool parsed = parseDouble(*v, d);
            // `d` has no value of its own until parsing succeeds, so the test of `parsed` must
            // come first. Both ends of the --dt range are accepted, while --seconds refuses 0.
            if (!parsed || (a == "--dt" ? d < kMinFrameTime || d > kMaxFrameTime : d <= 0)) {
                error = a +
                        (a == "--dt" ? " takes seconds from 0.0001 to 1"
                                     : " takes a positive number of seconds") +
                        ", not '" + *v + "'";
                return false;
            }
            if (a == "--dt")
                o.dt = static_cast<float>(d);
            else
                o.seconds = d;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            // The scope is optional: the next word, unless it is another option.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-' &&
                args[i + 1] != "prefs") {
                o.autoplayScope = args[++i];
                // The options carry the scope as text; here it matters only whether that text
                // parses. "--autoplay --log" never gets this far and keeps "all", and "--autoplay
                // prefs dump" leaves "prefs" for the subcommand.
                if (!bot::parseBotScope(o.autoplayScope, error)) return false;
            }
        } else if (a == "--frames" || a == "--seed" || a == "--bot-seed") {
            const std::string* v = value(a);
            uint64_t n;
            if (!v) return false;
            // Zero passes: "--frames 0" leaves an optional that holds 0, which is not the same as
            // no --frames at all.
            if (!parseUnsigned(*v, n)) {
                error = a + " takes a whole number, not '" + *v + "'";
                return false;
            }
            if (a == "--frames")
                o.frames = n;
            else if (a == "--bot-seed")
                o.botSeed = n;
            else
                o.seed = n;
        } else if (a == "--scene" || a == "--script" || a == "--prefs" || a == "--screenshot" ||
                   a == "--record" || a == "--replay") {
            const std::string* v = value(a);
            if (!v) return false;
            // An empty string in these fields stands for "not given", as the checks after the loop
            // read it, so an empty value would pass for an option that was never typed.
            if (v->empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            // Only a folder is turned away; a path that does not exist passes this test.
            if (a == "--script" && std::filesystem::is_directory(*v)) {
                error = "--script takes a script file, and " + *v + " is a folder";
                return false;
            }
            if (a == "--scene") o.scene = *v;
            if (a == "--script") o.script = *v;
            if (a == "--prefs") o.prefsPath = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--record") o.record = *v;
            if (a == "--replay") o.replay = *v;
        } else if (a == "--size") {
            const std::string* v = value(a);
            if (!v) return false;
            size_t x = v->find('x');
            uint64_t w = 0, h = 0;
            // The test for npos comes first, so the text is split only where there is an x. The
            // split is at the first one: "1280x720x2" leaves "720x2" as the height, which fails,
            // and "x720" fails on its empty width. The limits of 64 and 16384 also keep the casts
            // to int below exact.
            if (x == std::string::npos || !parseUnsigned(v->substr(0, x), w) ||
                !parseUnsigned(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size takes WIDTHxHEIGHT, like 1280x720, not '" + *v + "'";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            // Tells a typed "1280x720" apart from the same default size.
            o.sizeGiven = true;
        } else if (a == "--checkpoint-every") {
            const std::string* v = value(a);
            uint64_t n;
            if (!v) return false;
            // The upper limit also ensures that the number fits the 32-bit field.
            if (!parseUnsigned(*v, n) || n < 1 || n > 1000000) {
                error = a + " takes a whole number of frames from 1 to 1000000, not '" + *v + "'";
                return false;
            }
            o.checkpointEvery = static_cast<uint32_t>(n);
        } else {
            // Not an error yet: the lambda still returns true, and the loop decides what the word
            // means.
            known = false;
        }
        return true;
    };
    for (i = 0; i < args.size(); ++i) {
        bool known = false;
        if (!option(known)) return std::nullopt;
        if (known) continue;
        const std::string& a = args[i];
        // The prefs subcommand: options may stand before it or among its words.
        if (!prefsTool && a == "prefs") {
            prefsTool = true;
        } else if (prefsTool) {
            o.toolArgs.push_back(a);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // A play script lifts this rule, with or without --headless.
    if (o.noRender && !o.headless && o.script.empty()) {
        error = "--no-render is for headless runs (add --headless); a window always draws";
        return std::nullopt;
    }
    // Checks that some word follows, not that it is a known command. --help and --version excuse
    // its absence.
    if (prefsTool && o.toolArgs.empty() && !o.help && !o.version) {
        error = "prefs needs a command: dump, get KEY or set KEY int|float VALUE";
        return std::nullopt;
    }
    if (o.autoplay && !o.script.empty()) {
        error = "--autoplay and --script cannot be used together: both drive the game";
        return std::nullopt;
    }
    // Each option settles which preference store is used, so the two would contradict each other.
    if (o.fresh && !o.prefsPath.empty()) {
        error = "--fresh and --prefs cannot be used together";
        return std::nullopt;
    }
    // The first clash in this order is the one named: with both --record and --script, the message
    // speaks of --record. --frames and --seconds count as soon as they hold a value, so "--frames
    // 0" clashes too.
    if (!o.replay.empty()) {
        // The recording says how the session started and what drove it.
        const char* clash = !o.record.empty()       ? "--record"
                            : !o.script.empty()     ? "--script"
                            : o.autoplay            ? "--autoplay"
                            : !o.scene.empty()      ? "--scene"
                            : !o.prefsPath.empty()  ? "--prefs"
                            : o.fresh               ? "--fresh"
                            : o.frames || o.seconds ? "--frames and --seconds"
                                                    : nullptr;
        if (clash) {
            error = std::string("--replay takes the session from the recording; ") + clash +
                    " cannot be used with it";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
