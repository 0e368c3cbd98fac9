/*
 * Prefixes warnings and errors, sends each line to whichever outputs are on and keeps it in a
 * bounded history. All functions share one state object, built on first use, so logging also works
 * while other static objects are still being initialised.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kHistory = 512;
struct LogState {
    bool echo = false;
    std::FILE* file = nullptr;
    std::function<double()> clock;
    std::vector<std::string> lines;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(Level level, std::string_view line) {
    LogState& s = state();
    std::string text;
    if (level == Level::Warning) text = "warning: ";
    if (level == Level::Error) text = "error: ";
    text += line;
    if (s.echo || s.file) {
        const double t = s.clock ? s.clock() : 0.0;
        for (std::FILE* out : {s.echo ? stderr : nullptr, s.file}) {
            if (!out) continue;
            std::fprintf(out, "[%8.3f] %s\n", t, text.c_str());
            std::fflush(out);
        }
    }
    // A full history drops its oldest quarter in one go instead of shifting on every write: at 512
    // lines, 128 go and 384 stay, and the new line makes 385.
    if (s.lines.size() >= kHistory) s.lines.erase(s.lines.begin(), s.lines.begin() + kHistory / 4);
    s.lines.push_back(std::move(text));
}

void Log::setEcho(bool echo) {
    state().echo = echo;
}
bool Log::openFile(const std::filesystem::path& path, std::string* error) {
    // Closing first means that a failed open leaves no log file active, not the earlier one.
    closeFile();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error) *error = "cannot write the log " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    state().file = file;
    return true;
}
void Log::closeFile() {
    LogState& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}
void Log::setClock(std::function<double()> clock) {
    state().clock = std::move(clock);
}
const std::vector<std::string>& Log::history() {
    return state().lines;
}
bool Log::contains(std::string_view text) {
    for (const auto& l : state().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
void Log::clear() {
    state().lines.clear();
}
// Echo and an open file stay as they are; without a clock, later lines are stamped 0.000.
void Log::reset() {
    LogState& s = state();
    s.lines.clear();
    s.clock = nullptr;
}

}  // namespace engine
