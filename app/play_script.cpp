/*
 * Runs a play script: a text of one command per line that drives a running game and checks its
 * state, stopping at the first line that fails. Parsing only splits the text into numbered lines
 * of words; each line is matched to a row of one command table when its turn comes, and the row's
 * function acts on the engine and explains a failure in `why`. Commands that let time pass go
 * through frames(), which shares the frame budget, the interrupt check and the game's quit request
 * with run(). Checks written with "at switch" are stored, carried out when the scene unloads, and
 * their first failure is picked up by run() after the line that caused the switch. The help text
 * and the Markdown table come from the same rows.
 */
#include "app/play_script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "app/headless_loop.h"
#include "app/replay/session_recorder.h"
#include "app/replay/session_replay.h"
#include "app/screen_cover.h"
#include "app/script_components.h"
#include "app/script_input.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace app {

namespace {

// The fill amount of the image, or the value of the slider, on the object at `path`.
std::optional<float> barValue(engine::World& world, const std::string& kind, const std::string& path,
                              std::string& why) {
    // A kind other than "fill" is read as a slider, which is enough because the command names let
    // through just "fill" and "value". When nothing is returned, `why` has been set, so the caller
    // can fail at once without adding its own message.
    engine::Object* o = world.findPath(path);
    if (!o) {
        why = "no object at " + path;
        return std::nullopt;
    }
    if (kind == "fill") {
        if (auto* img = o->get<engine::Image>()) return img->fillAmount();
        why = path + " has no image";
    } else {
        if (auto* s = o->get<engine::Slider>()) return s->value();
        why = path + " has no slider";
    }
    return std::nullopt;
}

// Accepts a word only when strtod uses all of it, so "1.5x" fails. strtod also reads "inf" and
// "nan", which the finite test refuses, and "1e999" sets errno. `out` is written even on failure,
// so use it only after a true result.
bool parseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Reads in 64 bits and then checks the 32-bit range: 2147483648 is refused instead of wrapping to
// a negative number. Unlike parseFloat, `out` keeps its old value on failure.
bool parseInt32(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Floats compare as 32-bit values to within a relative 1e-6.
bool floatMatches(float actual, double expected) {
    // The expected number is rounded to a float first, so a script's 0.1 equals a game value of
    // 0.1f exactly, although the two differ as doubles.
    float e = static_cast<float>(expected);
    if (actual == e) return true;
    // The tolerance grows with the larger of the two values: around 100 it is about 0.0001.
    // Against an expected 0 the scale is the actual value itself, so nothing but an exact zero
    // matches.
    float scale = std::max(std::abs(actual), std::abs(e));
    return std::abs(actual - e) <= 1e-6f * scale;
}

// Nine significant digits are enough to tell two different floats apart, so a failed comparison
// does not print the same number as the one expected. The price is that 0.1f shows as 0.100000001.
std::string fmt(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// "show /Player active 12.500 0.000 -3.250 90.000": the world position and the yaw in degrees
// (0 to 360), each with 3 decimals, or "show /Player inactive".
std::string showLine(const std::string& path, const engine::Object& o) {
    if (!o.activeInHierarchy()) return "show " + path + " inactive";
    const engine::Vec3 p = o.transform().position();
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line turns it into 270;
    // 450 becomes 90.
    float yaw = std::fmod(o.transform().eulerAngles().y, 360.f);
    if (yaw < 0.f) yaw += 360.f;
    // Wide enough for the largest floats: a coordinate takes at most 44 characters (sign, 39
    // digits, point, 3 decimals) and the yaw 7, so with three spaces and the ending NUL the line
    // needs 143.
    char numbers[160];
    // A value that rounds to zero prints "0.000", never "-0.000".
    auto tidy = [](float v) { return std::abs(v) < 0.0005f ? 0.0 : static_cast<double>(v); };
    // A yaw from 359.9995 up would round to "360.000", outside the promised range, so it prints as
    // 0.000, the same direction.
    std::snprintf(numbers, sizeof numbers, "%.3f %.3f %.3f %.3f", tidy(p.x), tidy(p.y), tidy(p.z),
                  yaw >= 359.9995f ? 0.0 : tidy(yaw));
    return "show " + path + " active " + numbers;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// A whole number of frames, digits only: "1e30" or "-1" must never wrap to a count that ends at once.
bool parseFrameCount(const std::string& s, long& out) {
    // The length limit comes before std::stol: nine digits fit a 32-bit long, so stol cannot throw
    // for range. Leading zeros count towards the nine. The digits-only loop also keeps stol from
    // stopping early at a stray character.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stol(s);
    return out <= PlayScript::kMaxFrames;
}

// A count of objects: a whole number >= 0.
bool parseCount(const std::string& s, long& out) {
    double d;
    // Goes through parseFloat, so "3.0" and "1e3" are counts too, while "2.5" and "-1" are not.
    // The upper limit of 1e9 keeps the cast below within a 32-bit long.
    if (!parseFloat(s, d) || d < 0 || d != std::floor(d) || d > 1e9) return false;
    out = static_cast<long>(d);
    return true;
}

// Puts the words back together with single spaces, so it does not restore the spacing of the
// written line. ScriptArgs::rest does that where spacing matters.
std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i];
    }
    return s;
}

// The same six characters that `in >> w` in splitWords skips by default. ScriptArgs::rest counts
// words in the raw text with this test and needs to find the same word borders.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Does `word` equal one of the '|'-separated choices in `choices`?
bool wordMatches(std::string_view choices, std::string_view word) {
    while (true) {
        // Without a bar, find gives npos and substr then takes the whole remainder, so the last
        // choice needs no case of its own. For "below|above" the loop tests "below", drops six
        // characters and tests "above".
        size_t bar = choices.find('|');
        if (choices.substr(0, bar) == word) return true;
        if (bar == std::string_view::npos) return false;
        choices.remove_prefix(bar + 1);
    }
}

// Splits a command name at single spaces: "expect below|above tagged" gives three parts, the
// middle one still holding both choices. The parts are views into the name's own characters and
// must not outlive them. Two spaces in a row would give an empty part that no script word matches.
std::vector<std::string_view> nameWordsOf(std::string_view name) {
    std::vector<std::string_view> out;
    while (!name.empty()) {
        size_t space = name.find(' ');
        out.push_back(name.substr(0, space));
        if (space == std::string_view::npos) break;
        name.remove_prefix(space + 1);
    }
    return out;
}

}  // namespace

// Returns the line from argument i on with its inner spacing kept, and blanks at both ends
// removed. `first` counts from the start of the written line, so a prefix is skipped as well: in
// "at switch expect text /A Hi  there" the arguments start at word 4, rest(1) skips five words and
// returns "Hi  there" with both spaces.
std::string ScriptArgs::rest(size_t i) const {
    // Walk the written line past the words before argument i, keeping what follows as it is.
    size_t skip = first + i, pos = 0;
    for (size_t n = 0; n < skip; ++n) {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        while (pos < text.size() && !isSpace(text[pos]))
            ++pos;
    }
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    size_t end = text.size();
    while (end > pos && isSpace(text[end - 1]))
        --end;
    return text.substr(pos, end - pos);
}

std::string ScriptCommand::usage() const {
    return args.empty() ? std::string(name) : std::string(name) + " " + std::string(args);
}

size_t ScriptCommand::nameWords() const {
    return nameWordsOf(name).size();
}

// Counts how many words of the name the line matches in a row, starting at word `at`. "expect
// below speed" gives 2 for the row "expect below|above tagged". lookup() uses such partial counts
// to choose which usage to show for a line that matches no row.
size_t ScriptCommand::matchedWords(const std::vector<std::string>& words, size_t at) const {
    std::vector<std::string_view> parts = nameWordsOf(name);
    size_t n = 0;
    while (n < parts.size() && at + n < words.size() && wordMatches(parts[n], words[at + n]))
        ++n;
    return n;
}

// Commands are not looked up here: an unknown one is reported when run() reaches its line. Line
// numbers count blank and comment lines too, so they agree with an editor. On failure nothing is
// returned and `error` is set.
std::optional<PlayScript> PlayScript::parse(const std::string& source, const std::string& name,
                                            std::string& error) {
    PlayScript script;
    script.name_ = name;
    // An editor's UTF-8 byte-order mark before the first command is not part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(source.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                              ? source.substr(kByteOrderMark.size())
                              : source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Text saved as UTF-16 has a NUL beside each plain English letter, so such a file stops
        // here with a clear message rather than as a strange unknown command.
        if (raw.find('\0') != std::string::npos) {
            error = name + ":" + std::to_string(number) +
                    ": the line holds a NUL byte (is this a text file?); a script is plain text";
            return std::nullopt;
        }
        // A '#' starts a comment wherever it stands, even inside a word, so an argument cannot
        // contain one. The cut is made on `raw` itself, which is also stored, so ScriptArgs::rest
        // does not see the comment either.
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> words = splitWords(raw);
        if (words.empty()) continue;
        script.lines_.push_back({number, raw, std::move(words)});
    }
    if (script.lines_.empty()) {
        error = name + ": the script has no commands";
        return std::nullopt;
    }
    return script;
}

std::optional<PlayScript> PlayScript::load(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // Tested on its own because on some platforms a folder opens as a stream and fails only at the
    // read, which would end in the misleading message that the script has no commands. The
    // error-code form does not throw when the path is missing; the open below reports that.
    if (std::filesystem::is_directory(path, ec)) {
        error = path.string() + ": is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot read the script";
        return std::nullopt;
    }
    std::stringstream buffer;
    // An empty file leaves the buffer empty and marks it failed, which does no harm: parse()
    // receives an empty string and gives the "no commands" error.
    buffer << in.rdbuf();
    return parse(buffer.str(), path.string(), error);
}

// Returns false when it had to stop before `count` frames, or when interrupted. Three things can
// stop it, and just two of them are failures, so callers ask stopped(): it is false after a quit
// request, and the command then succeeds and leaves run() to end the script. Reaching the budget
// exactly on the last frame asked for still returns true; the next frame asked for is refused.
bool PlayScript::frames(long count) {
    for (long i = 0; i < count; ++i) {
        // A game that asked to quit runs no further frame, as a window closes after that frame.
        if (interrupted() || framesRun_ >= frameBudget_ || engine_->quitRequested()) return false;
        engine_->frame(dt_);
        ++framesRun_;
        // Exists only for a realtime run, where run() creates it. Without it frames follow one
        // another as fast as they can be computed, each still advancing by dt_.
        if (pacer_) pacer_->wait();
    }
    return !interrupted();
}

void PlayScript::print(const std::string& line) const {
    if (hooks_ && hooks_->print) {
        hooks_->print(line);
        return;
    }
    // Sent as one string with its newline and flushed at once, so a program reading standard
    // output through a pipe gets the line while the script is still running.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Tells a forced stop from an ordinary end and fills `why` only for the former. An interrupt is
// named first when the budget has also run out. A quit request gives false here, because ending
// that way is not a failure.
bool PlayScript::stopped(std::string& why) const {
    if (interrupted()) {
        why = std::string("stopped by ") + interruptName();
        return true;
    }
    if (framesRun_ >= frameBudget_) {
        why = "stopped after its budget of " + std::to_string(frameBudget_) + " frames";
        return true;
    }
    return false;
}

void PlayScript::sceneUnloading() {
    // Expectations deferred with "at switch" look at the scene one last time before it goes.
    std::vector<Deferred> pending;
    // The list is emptied before the checks run, so each check is made at one switch only, and the
    // loop walks a vector that the checks cannot change.
    pending.swap(atSwitch_);
    for (const Deferred& d : pending) {
        std::string why;
        // Only the first failure is kept. It cannot be returned from here, since the switch
        // happens in the middle of a frame, so it waits in deferredFailure_ until run() looks
        // after the current command.
        if (!execute(d.line, d.at, why) && deferredFailure_.empty())
            deferredFailure_ =
                name_ + ":" + std::to_string(d.line.number) + ": " + joinFrom(d.line.words, 0) + ": " + why;
    }
}

// Carries out the lines in order and returns whether they all held, with the failure given as
// name, line number, command and reason. The engine and the hooks are kept by address, so both
// must live until the run ends. The loop leaves by break rather than return, so the script is
// taken off the engine's systems on those ways out too.
bool PlayScript::run(engine::Engine& engine, float dt, const ScriptHooks& hooks, std::string& failure) {
    engine_ = &engine;
    dt_ = dt;
    hooks_ = &hooks;
    pacer_.reset();
    if (hooks.realtime) pacer_.emplace(dt);
    engine.addSystem(this);
    quitLine_ = 0;
    linesNotRun_ = 0;
    bool ok = true;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        std::string why;
        // The second half catches an interrupt during a command that itself succeeded. A spent
        // budget is not tested here: checks after the last allowed frame still run, and the script
        // fails only when a command asks for another frame.
        if (!execute(line, 0, why) || (interrupted() && stopped(why))) {
            failure = name_ + ":" + std::to_string(line.number) + ": " + joinFrom(line.words, 0) + ": " + why;
            ok = false;
            break;
        }
        // Looked at only after the command has succeeded, so a command's own failure is reported
        // before that of a deferred check.
        if (!deferredFailure_.empty()) {
            failure = deferredFailure_;
            ok = false;
            break;
        }
        // The game asked to quit (the quit dialog's yes): the run ends here, as a window run would.
        if (engine.quitRequested()) {
            quitLine_ = line.number;
            // With 10 lines and a quit during the one at index 3, this gives 10 - 3 - 1 = 6 lines
            // left out. The waiting checks are dropped next, since the switch they wait for will
            // not come and they would otherwise fail the run below.
            linesNotRun_ = static_cast<int>(lines_.size() - i - 1);
            atSwitch_.clear();
            break;
        }
    }
    // A check that was never made must not count as passed, so a script that ends with one still
    // waiting fails. Only the oldest is reported.
    if (ok && !atSwitch_.empty()) {
        const Deferred& d = atSwitch_.front();
        failure = name_ + ":" + std::to_string(d.line.number) + ": " + joinFrom(d.line.words, 0) +
                  ": the scene never switched";
        ok = false;
    }
    engine.removeSystem(this);
    return ok;
}

const ScriptCommand* PlayScript::lookup(const std::vector<std::string>& w, size_t at, std::string& why) {
    // The row whose name matches the most words; a line that only starts like some rows is
    // malformed, and the message lists their usage.
    const ScriptCommand* best = nullptr;
    // The longest name wins whatever the order of the table: "pad axis leftx 0.5" fits both "pad"
    // and "pad axis", and the two-word row is taken. `at` must be the index of an existing word,
    // because the messages below read w[at].
    for (const ScriptCommand& c : commands())
        if (c.matches(w, at) && (!best || c.nameWords() > best->nameWords())) best = &c;
    if (!best) {
        size_t known = 0;
        for (const ScriptCommand& c : commands())
            known = std::max(known, c.matchedWords(w, at));
        // `known` is the longest partial match in the table. For "expect below speed 3" it is 2,
        // and the usages of both rows starting "expect below|above" are joined with " or ". A bare
        // "expect" with a wrong second word would list nearly the whole table, so it gets a short
        // message of its own.
        if (known == 0) {
            why = "unknown command " + w[at];
        } else if (known == 1 && w[at] == "expect") {
            why = w.size() > at + 1 ? "unknown expectation " + w[at + 1]
                                    : "malformed line; expected: expect WHAT ...";
        } else {
            std::string usages;
            for (const ScriptCommand& c : commands())
                if (c.matchedWords(w, at) == known) usages += (usages.empty() ? "" : " or ") + c.usage();
            why = "malformed line; expected: " + usages;
        }
        return nullptr;
    }
    // What remains after the prefix and the name: "expect text /A Hi there" has 5 words, the name
    // takes 2, so there are 3 arguments. That is within the limits, as this row needs 2 and has no
    // upper one.
    const int count = static_cast<int>(w.size() - at - best->nameWords());
    if (count < best->minArgs || (best->maxArgs != ScriptCommand::kRestOfLine && count > best->maxArgs)) {
        why = "malformed line; expected: " + best->usage();
        return nullptr;
    }
    return best;
}

bool PlayScript::execute(const Line& line, size_t at, std::string& why) {
    const ScriptCommand* command = lookup(line.words, at, why);
    if (!command) return false;
    // The arguments begin after the command's name, counted from the start of the line: in "at
    // switch expect tagged Enemy 0" the command starts at word 2, its name has two words, and a[0]
    // is word 4, "Enemy".
    ScriptArgs args{line.words, line.text, line.number, at, at + command->nameWords()};
    return command->run(*this, args, why);
}

const std::vector<ScriptCommand>& PlayScript::commands() {
    using Args = const ScriptArgs&;
    // These helpers are static so that the row functions below can use them without a capture.
    static const auto object = [](PlayScript& s, const std::string& path,
                                  std::string& why) -> engine::Object* {
        engine::Object* o = s.engine_->world().findPath(path);
        if (!o) why = "no object at " + path;
        return o;
    };
    // The bars: "expect fill|value PATH VALUE" and "expect below|above fill|value PATH VALUE".
    static const auto bar = [](PlayScript& s, const std::string& kind, const std::string& path,
                               const std::string& value, int compare, std::string& why) {
        double v;
        if (!parseFloat(value, v)) {
            why = "not a number: " + value;
            return false;
        }
        std::optional<float> actual = barValue(s.engine_->world(), kind, path, why);
        if (!actual) return false;
        // `compare` is negative for below, positive for above and 0 for equal. Below and above are
        // strict: a bar at exactly 0.5 is neither below nor above 0.5. Only the equal case has a
        // tolerance.
        if (compare < 0 ? *actual < v : compare > 0 ? *actual > v : floatMatches(*actual, v)) return true;
        why = "it is " + fmt(*actual);
        return false;
    };
    // The objects carrying a tag: "expect tagged TAG N" and "expect below|above tagged TAG N".
    static const auto tagged = [](PlayScript& s, const std::string& tag, const std::string& count,
                                  int compare, std::string& why) {
        long n;
        if (!parseCount(count, n)) {
            why = "a count is a whole number >= 0, not " + count;
            return false;
        }
        std::vector<engine::Object*> found;
        s.engine_->world().findAllWithTag(tag, found);
        long actual = static_cast<long>(found.size());
        if (compare < 0 ? actual < n : compare > 0 ? actual > n : actual == n) return true;
        why = std::to_string(actual) + " active object" + (actual == 1 ? "" : "s") + " carry the tag " + tag;
        return false;
    };
    static const std::vector<ScriptCommand> table = {
        {"load", "SCENE", 1, 1, "load a scene and run until its components have started (two frames)",
         [](PlayScript& s, Args a, std::string& why) {
             // Checked before the load is recorded or requested, so a misspelt scene leaves no
             // event in a recording and the running scene stays in place.
             if (!s.engine_->scenes().has(a[0])) {
                 why = "there is no scene named " + a[0];
                 return false;
             }
             // One frame for the load to take effect, one for the new scene's components to start.
             recordAction(RecordedEvent::of(RecordedEvent::Kind::LoadScene, a[0]));
             s.engine_->scenes().load(a[0]);
             // frames() returning false means the two frames were not completed. The line then
             // fails if stopped() has a reason, and passes if the game asked to quit. The other
             // commands that run frames use the same form.
             if (!s.frames(2)) return !s.stopped(why);
             // A scene whose data could not be read stands in as an error screen: the load failed.
             why = sceneErrorMessage(s.engine_->world());
             return why.empty();
         }},
        {"frames", "N", 1, 1, "run N frames (a whole number, at most 10000000)",
         [](PlayScript& s, Args a, std::string& why) {
             long n;
             if (!parseFrameCount(a[0], n)) {
                 why =
                     "frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + a[0];
                 return false;
             }
             return s.frames(n) || !s.stopped(why);
         }},
        {"wait", "SECONDS", 1, 1, "run until SECONDS of game time have passed (at most 86400)",
         [](PlayScript& s, Args a, std::string& why) {
             double seconds;
             if (!parseFloat(a[0], seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
                 why = "wait takes seconds of game time from 0 to " + fmt(kMaxWaitSeconds) + ", not " + a[0];
                 return false;
             }
             // The end is a point in game time, so the number of frames depends on the time scale.
             // For 2 seconds at a step of 0.02 the limit below is 2 / 0.02 * 4 + 600 = 1000
             // frames, where normal speed needs about 100; a very slow time scale can therefore
             // use up the limit as well as a paused one.
             double end = engine::Time::time() + seconds;
             // Paused time would make this wait forever: give up after a generous number of frames.
             long budget = static_cast<long>(seconds / s.dt_ * 4) + 600;
             // The small margin keeps a rounding error in the summed steps from costing one more
             // frame. A wait of 0 runs no frame.
             while (engine::Time::time() + 1e-9 < end) {
                 if (budget-- <= 0) {
                     why = "game time did not advance (time scale " + fmt(engine::Time::timeScale()) + ")";
                     return false;
                 }
                 if (!s.frames(1)) return !s.stopped(why);
             }
             return true;
         }},
        {"timescale", "VALUE", 1, 1, "set the time scale",
         [](PlayScript&, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[0], v) || v < 0) {
                 why = "timescale takes a number >= 0, not " + a[0];
                 return false;
             }
             recordAction(RecordedEvent::at(RecordedEvent::Kind::TimeScale, static_cast<float>(v)));
             engine::Time::setTimeScale(static_cast<float>(v));
             return true;
         }},
        {"press", "Type.operation", 1, 1,
         "click the on-screen button bound to the operation, at its centre, through the real pointer path",
         [](PlayScript& s, Args a, std::string& why) {
             // A ScriptInput is made for this one line and then dropped. What "hold" leaves for a
             // later "release" therefore cannot live in its members.
             return ScriptInput{*s.engine_, s.dt_}.press(a[0], why);
         }},
        {"hold", "Type.operation", 1, 1, "press and hold a button bound to the operation",
         [](PlayScript& s, Args a, std::string& why) {
             return ScriptInput{*s.engine_, s.dt_}.hold(a[0], why);
         }},
        {"release", "Type.operation", 1, 1, "let go of a held button",
         [](PlayScript& s, Args a, std::string& why) {
             return ScriptInput{*s.engine_, s.dt_}.release(a[0], why);
         }},
        {"call", "Type.operation", 1, 1, "call the operation on the first active component of that type",
         [](PlayScript& s, Args a, std::string& why) {
             recordAction(RecordedEvent::of(RecordedEvent::Kind::Call, a[0]));
             return callOperation(*s.engine_, a[0], why);
         }},
        {"axis", "NAME VALUE", 2, 2, "hold a virtual axis at VALUE (-1..1) until changed",
         [](PlayScript& s, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[1], v) || v < -1 || v > 1) {
                 why = "an axis value lies in -1..1, not " + a[1];
                 return false;
             }
             return ScriptInput{*s.engine_, s.dt_}.axis(a[0], static_cast<float>(v), why);
         }},
        {"key", "NAME down|up", 2, 2, "press or let go of a key",
         [](PlayScript& s, Args a, std::string& why) {
             if (a[1] != "down" && a[1] != "up") {
                 why = "a key goes down or up, not " + a[1];
                 return false;
             }
             return ScriptInput{*s.engine_, s.dt_}.key(a[0], a[1] == "down", why);
         }},
        {"pad", "BUTTON down|up", 2, 2,
         "press or let go of a gamepad button (a, b, x, y, back, start, dpup, dpdown, dpleft, dpright, "
         "leftshoulder, rightshoulder)",
         [](PlayScript& s, Args a, std::string& why) {
             if (a[1] != "down" && a[1] != "up") {
                 why = "a gamepad button goes down or up, not " + a[1];
                 return false;
             }
             return ScriptInput{*s.engine_, s.dt_}.pad(a[0], a[1] == "down", why);
         }},
        {"pad axis", "NAME VALUE", 2, 2,
         "hold a gamepad axis (leftx, lefty, rightx, righty: -1..1, y down positive; lefttrigger, "
         "righttrigger: 0..1) until changed",
         [](PlayScript& s, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[1], v) || v < -1 || v > 1) {
                 why = "a gamepad axis value lies in -1..1, not " + a[1];
                 return false;
             }
             return ScriptInput{*s.engine_, s.dt_}.padAxis(a[0], static_cast<float>(v), why);
         }},
        {"touch", "down|move|up X Y", 3, 3, "a finger at pixels from the top left (as in a screenshot)",
         [](PlayScript& s, Args a, std::string& why) {
             double x, y;
             if (a[0] != "down" && a[0] != "move" && a[0] != "up") {
                 why = "a touch goes down, move or up, not " + a[0];
                 return false;
             }
             if (!parseFloat(a[1], x) || !parseFloat(a[2], y)) {
                 why = "touch positions are numbers in screen pixels";
                 return false;
             }
             return ScriptInput{*s.engine_, s.dt_}.touch(a[0], static_cast<float>(x), static_cast<float>(y),
                                                         why);
         }},
        {"set pref", "KEY int|float VALUE", 3, 3, "write a preference",
         [](PlayScript&, Args a, std::string& why) {
             const std::string &key = a[0], &kind = a[1], &value = a[2];
             // As the prefs tool does: the game's key table decides the kind of a key it uses.
             if (std::optional<engine::PrefKind> known = gameKindOf(key);
                 known && (kind == "int" || kind == "float") && engine::kindName(*known) != kind) {
                 // Only a valid but wrong kind is refused here. A word that is neither int nor
                 // float passes this test on purpose and reaches the message at the end, which
                 // names the two allowed kinds.
                 why = "the game uses " + key + " as " + std::string(engine::kindName(*known)) + ", not " +
                       kind;
                 return false;
             }
             if (kind == "int") {
                 int32_t v;
                 if (!parseInt32(value, v)) {
                     why = "not a 32-bit integer: " + value;
                     return false;
                 }
                 recordAction(RecordedEvent::setPref(key, engine::PrefValue::ofInt(v)));
                 if (!engine::Prefs::store().setInt(key, v)) {
                     why = key + " holds a float";
                     return false;
                 }
                 return true;
             }
             if (kind == "float") {
                 double v;
                 if (!parseFloat(value, v)) {
                     why = "not a number: " + value;
                     return false;
                 }
                 recordAction(RecordedEvent::setPref(key, engine::PrefValue::ofFloat(static_cast<float>(v))));
                 if (!engine::Prefs::store().setFloat(key, static_cast<float>(v))) {
                     why = key + " holds an integer";
                     return false;
                 }
                 return true;
             }
             why = "the kind must be int or float, not " + kind;
             return false;
         }},
        {"expect pref", "KEY VALUE", 2, 2,
         "a preference's value (integers exactly, floats as 32-bit values to within 1e-6)",
         [](PlayScript&, Args a, std::string& why) {
             const std::string &key = a[0], &text = a[1];
             // The stored kind decides how the text is read. An integer 3 matches "3" but not
             // "3.0", while a float 3 matches both. An absent key takes the integer path below,
             // where "0" passes by value and "0.0" by the special case.
             const engine::PrefValue* stored = engine::Prefs::store().find(key);
             if (stored && stored->kind == engine::PrefKind::Float) {
                 double v;
                 if (!parseFloat(text, v)) {
                     why = key + " holds a float; " + text + " is not a number";
                     return false;
                 }
                 float actual = engine::Prefs::getFloat(key);
                 if (floatMatches(actual, v)) return true;
                 why = key + " is " + fmt(actual);
                 return false;
             }
             int32_t v;
             if (!parseInt32(text, v)) {
                 double d;
                 // An absent key reads 0 as either kind.
                 if (!stored && parseFloat(text, d) && d == 0.0) return true;
                 why = key + (!stored ? " is absent (reads 0)" : " holds an integer") + "; " + text +
                       " is not a 32-bit integer";
                 return false;
             }
             int32_t actual = engine::Prefs::getInt(key);
             if (actual == v) return true;
             why = key + " is " + std::to_string(actual) + (!stored ? " (absent)" : "");
             return false;
         }},
        {"expect scene", "NAME", 1, 1, "the running scene",
         [](PlayScript& s, Args a, std::string& why) {
             const std::string& name = s.engine_->scenes().activeName();
             if (name != a[0]) {
                 why = "the scene is " + name;
                 return false;
             }
             // The name alone would pass a scene that could only show its error screen.
             if (std::string error = sceneErrorMessage(s.engine_->world()); !error.empty()) {
                 why = "the scene is " + name + ", shown as an error screen: " + error;
                 return false;
             }
             return true;
         }},
        {"expect timescale", "VALUE", 1, 1, "the time scale (to within 1e-6)",
         [](PlayScript&, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[0], v)) {
                 why = "not a number: " + a[0];
                 return false;
             }
             float actual = engine::Time::timeScale();
             if (floatMatches(actual, v)) return true;
             why = "the time scale is " + fmt(actual);
             return false;
         }},
        {"expect active|inactive", "PATH", 1, 1,
         "an object active in the hierarchy or not; paths from the scene root, like /StartCanvas/Play",
         [](PlayScript& s, Args a, std::string& why) {
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             // One row serves both words, and name(1) tells which of them the line used. The rows
             // for below and above, and for enabled and disabled, work in the same way.
             bool wantActive = a.name(1) == "active";
             if (o->activeInHierarchy() == wantActive) return true;
             why = a[0] + (wantActive ? " is inactive" : " is active");
             return false;
         }},
        {"expect fill|value", "PATH VALUE", 2, 2, "an image's fill amount, a slider's value",
         [](PlayScript& s, Args a, std::string& why) { return bar(s, a.name(1), a[0], a[1], 0, why); }},
        {"expect below|above fill|value", "PATH VALUE", 2, 2, "a bar past a mark",
         [](PlayScript& s, Args a, std::string& why) {
             // Here the name has two places with a choice: name(1) is the side, below or above,
             // and name(2) the kind of bar.
             return bar(s, a.name(2), a[0], a[1], a.name(1) == "below" ? -1 : 1, why);
         }},
        {"expect text", "PATH TEXT", 2, ScriptCommand::kRestOfLine,
         "a UI text's content, exactly; TEXT is the rest of the line",
         [](PlayScript& s, Args a, std::string& why) {
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             auto* text = o->get<engine::Text>();
             if (!text) {
                 why = a[0] + " has no text";
                 return false;
             }
             // rest(1) keeps spaces inside the text but drops those at both ends, so a text that
             // itself starts or ends with a space cannot match.
             if (text->text == a.rest(1)) return true;
             why = "the text is \"" + text->text + "\"";
             return false;
         }},
        {"expect tagged", "TAG N", 2, 2, "exactly N active objects carry the tag",
         [](PlayScript& s, Args a, std::string& why) { return tagged(s, a[0], a[1], 0, why); }},
        {"expect below|above tagged", "TAG N", 2, 2, "fewer or more than N active objects carry the tag",
         [](PlayScript& s, Args a, std::string& why) {
             return tagged(s, a[0], a[1], a.name(1) == "below" ? -1 : 1, why);
         }},
        {"expect position", "PATH X Y Z [TOL]", 4, 5,
         "an object's world position, each axis to within TOL (default 0.01)",
         [](PlayScript& s, Args a, std::string& why) {
             // X, Y, Z and the tolerance share one array, so one loop reads them: "/P 1 0 -2 0.5"
             // gives 1, 0, -2 and 0.5, and without a fifth argument the 0.01 stays. The row's
             // limit of 5 arguments keeps the index within the four places.
             double c[4] = {0, 0, 0, 0.01};
             for (size_t i = 1; i < a.size(); ++i)
                 if (!parseFloat(a[i], c[i - 1])) {
                     why = "not a number: " + a[i];
                     return false;
                 }
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             engine::Vec3 p = o->transform().position();
             if (std::abs(p.x - c[0]) <= c[3] && std::abs(p.y - c[1]) <= c[3] && std::abs(p.z - c[2]) <= c[3])
                 return true;
             why = "it is at (" + fmt(p.x) + ", " + fmt(p.y) + ", " + fmt(p.z) + ")";
             return false;
         }},
        {"expect yaw", "PATH DEGREES", 2, 2, "an object's world yaw, to within 0.01 degrees",
         [](PlayScript& s, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[1], v)) {
                 why = "not a number: " + a[1];
                 return false;
             }
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             float yaw = o->transform().eulerAngles().y;
             if (std::abs(engine::deltaAngle(yaw, static_cast<float>(v))) <= 0.01f) return true;
             why = "its yaw is " + fmt(yaw);
             return false;
         }},
        {"expect enabled|disabled", "PATH COMPONENT", 2, 2,
         "a component's own enabled flag (the first of its type on the object); COMPONENT is its class name: "
         "Camera, Canvas, Animator, Button, ...",
         [](PlayScript& s, Args a, std::string& why) {
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             engine::Component* c = componentNamed(s.engine_->world(), *o, a[0], a[1], why);
             if (!c) return false;
             const bool wantEnabled = a.name(1) == "enabled";
             if (c->enabled() == wantEnabled) return true;
             why = "the " + a[1] + " of " + a[0] + (wantEnabled ? " is disabled" : " is enabled");
             return false;
         }},
        {"expect uncovered", "PATH", 1, 1,
         "nothing drawn above the UI object at PATH (its own children aside) overlaps what it draws: no "
         "panel, bar, text, image or banner; fails naming what covers it",
         [](PlayScript& s, Args a, std::string& why) {
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             ScreenCover cover = screenCoverOf(*o);
             // An object that draws nothing has nothing to be covered, so without this test a
             // hidden panel would pass as uncovered.
             if (!cover.drawn) {
                 why = a[0] + " draws nothing on the screen";
                 return false;
             }
             if (cover.covers.empty()) return true;
             why = a[0] + " is covered by ";
             for (size_t i = 0; i < cover.covers.size(); ++i)
                 why += (i ? ", " : "") + cover.covers[i];
             return false;
         }},
        {"expect axis", "NAME VALUE", 2, 2,
         "a virtual axis (\"Horizontal\", \"Vertical\", \"Mouse X\", \"Mouse Y\")",
         [](PlayScript&, Args a, std::string& why) {
             double v;
             if (!parseFloat(a[1], v)) {
                 why = "not a number: " + a[1];
                 return false;
             }
             float actual = engine::Input::getAxis(a[0]);
             if (floatMatches(actual, v)) return true;
             why = a[0] + " is " + fmt(actual);
             return false;
         }},
        {"expect log", "TEXT", 1, ScriptCommand::kRestOfLine, "a debug-log line contains TEXT",
         [](PlayScript&, Args a, std::string& why) {
             // The words are joined with single spaces, so several spaces in the script line
             // search for one. "expect text" differs in this.
             std::string text = joinFrom(a.words, a.first);
             if (engine::Log::contains(text)) return true;
             why = "no log line contains \"" + text + "\"";
             return false;
         }},
        {"at switch", "expect ...", 2, ScriptCommand::kRestOfLine,
         "check just before the running scene is replaced",
         [](PlayScript& s, Args a, std::string& why) {
             // The check is looked up now, so a malformed one fails at its line, not at the switch.
             if (a[0] != "expect") {
                 why = "malformed line; expected: at switch expect ...";
                 return false;
             }
             // This tests the name and the number of arguments only. A bad number, as in "expect
             // tagged Enemy x", is found when the check is made.
             if (!lookup(a.words, a.first, why)) return false;
             // The whole line is copied together with the position of the check in it, not just
             // the words after "at switch". Line numbers in messages and the word counting in
             // ScriptArgs::rest then work as they do for an ordinary line.
             s.atSwitch_.push_back({Line{a.lineNumber, a.text, a.words}, a.first});
             return true;
         }},
        {"show", "PATH", 1, 1,
         "print `show PATH active X Y Z YAW` (world position, yaw in degrees from 0 to 360, 3 decimals) or "
         "`show PATH inactive` on standard output",
         [](PlayScript& s, Args a, std::string& why) {
             engine::Object* o = object(s, a[0], why);
             if (!o) return false;
             s.print(showLine(a[0], *o));
             return true;
         }},
        {"screenshot", "FILE", 1, 1, "write a PNG of the current frame",
         [](PlayScript& s, Args a, std::string& why) {
             // Both the hooks and their screenshot function may be missing, as in a run without a
             // renderer. The line then fails rather than passing with no file written.
             if (!s.hooks_ || !s.hooks_->screenshot) {
                 why = "no renderer is running (run with --screenshot or in a window to take screenshots)";
                 return false;
             }
             return s.hooks_->screenshot(a[0], why);
         }},
    };
    return table;
}

std::string PlayScript::helpText() {
    std::string out = "Play-script commands, one a line ('#' starts a comment):\n";
    // The widest usage sets the column, so `width - usage.size()` below cannot go under zero,
    // which would wrap to a huge count. That usage is followed by two spaces and shorter ones by
    // more.
    size_t width = 0;
    for (const ScriptCommand& c : commands())
        width = std::max(width, c.usage().size());
    for (const ScriptCommand& c : commands()) {
        std::string usage = c.usage();
        out += "  " + usage + std::string(width - usage.size() + 2, ' ') + std::string(c.meaning) + "\n";
    }
    return out;
}

std::string PlayScript::markdownTable() {
    // A bare '|' would end the table cell, and many command names contain one: "expect fill|value"
    // is written as "expect fill\|value". The backslash is needed inside the backquotes as well.
    auto escape = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '|') out += '\\';
            out += c;
        }
        return out;
    };
    std::string out = "| command | meaning |\n|---|---|\n";
    for (const ScriptCommand& c : commands())
        out += "| `" + escape(c.usage()) + "` | " + escape(c.meaning) + " |\n";
    return out;
}

}  // namespace app
