// Log: the engine's debug log.
//
// Every line is kept in a short history (for the developer overlay and for tests), written to the
// log file when one is open (the player's session log), and, when echo is on (the --log option),
// written to standard error; the file and the echo stamp each line with the game time it was logged at.
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    enum class Level { Info, Warning, Error };

    template <class... Args>
    static void info(const Args&... args) {
        write(Level::Info, concat(args...));
    }
    template <class... Args>
    static void warning(const Args&... args) {
        write(Level::Warning, concat(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(Level::Error, concat(args...));
    }
    static void write(Level level, std::string_view line);

    static void setEcho(bool echo);
    // Writes every later line to `path` too (the file is replaced), each flushed at once so a crash
    // keeps what came before it. False, with the reason in `error`, when the file cannot be made.
    static bool openFile(const std::filesystem::path& path, std::string* error);
    static void closeFile();
    // The clock stamped on echoed lines (the engine points it at scaled game time).
    static void setClock(std::function<double()> clock);
    // The most recent lines, oldest first.
    static const std::vector<std::string>& history();
    static bool contains(std::string_view text);
    static void clear();
    static void reset();

  private:
    template <class... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace engine
