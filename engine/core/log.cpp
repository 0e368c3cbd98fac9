/*
 * Sends each message through write, which prefixes warnings and errors, echoes the text to
 * standard error when asked, and stores it in one process-wide state. Clearing drops the lines
 * alone, while reset also drops the clock and leaves echo as set.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr size_t kHistory = 512;
struct LogState {
    bool echo = false;
    std::function<double()> clock;
    std::vector<std::string> lines;
};
// Built on first use, so a message logged during static initialisation finds it ready.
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
    if (s.echo) {
        double t = s.clock ? s.clock() : 0.0;
        std::fprintf(stderr, "[%8.3f] %s\n", t, text.c_str());
        std::fflush(stderr);
    }
    // At 512 lines the oldest 128 go in one step, leaving 384, so the vector is shifted once per
    // 128 writes, not on each.
    if (s.lines.size() >= kHistory) s.lines.erase(s.lines.begin(), s.lines.begin() + kHistory / 4);
    s.lines.push_back(std::move(text));
}

void Log::setEcho(bool echo) {
    state().echo = echo;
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
void Log::reset() {
    LogState& s = state();
    s.lines.clear();
    s.clock = nullptr;
}

}  // namespace engine
