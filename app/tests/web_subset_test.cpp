// The browser build compiles the game, content and engine with an older C++ library: no
// <coroutine> (engine/core/compat/coroutine.h stands in), no std::format, std::ranges algorithms,
// <source_location> or std::bit_cast, and no threads at run time. This test keeps the sources the
// browser build compiles inside that subset, so the desktop tests catch what would break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* pattern;
    const char* why;
    const char* allowedIn;  // a path (from the source root) where it may stand, or null
};

const Rule kRules[] = {
    {R"(#\s*include\s*<coroutine>)", "include engine/core/compat/coroutine.h instead", "engine/core/compat/"},
    {R"(std::(coroutine_handle|suspend_always|suspend_never)\b)",
     "use engine::co:: (engine/core/compat/coroutine.h)", "engine/core/compat/"},
    {R"(#\s*include\s*<format>|std::format\b)", "the browser build's library has no std::format", nullptr},
    {R"(std::ranges::|std::views::)", "the browser build's library has no std::ranges algorithms", nullptr},
    {R"(#\s*include\s*<source_location>|std::source_location)", "the browser build's library has none",
     nullptr},
    {R"(std::bit_cast)", "the browser build's library has no std::bit_cast; copy with std::memcpy", nullptr},
    {R"(std::jthread|std::thread\s*[({a-z])", "the browser build has no threads (see clip_library.cpp)",
     "engine/audio/clip_library.cpp"},
};

// Sources the browser build compiles: everything but tests, benchmarks, test helpers and the
// desktop-only platform files.
bool compiledForTheWeb(const fs::path& relative) {
    for (const auto& part : relative)
        if (part == "tests" || part == "bench" || part == "testing" || part == "build") return false;
    const std::string name = relative.filename().string();
    if (name.rfind("sdl_", 0) == 0) return false;
    static const char* desktopOnly[] = {"app/main.cpp",
                                        "app/window_loop.cpp",
                                        "app/prefs_tool.cpp",
                                        "app/game_store.cpp",
                                        "engine/render/gpu_context.cpp",
                                        "engine/prefs/sqlite_pref_store.cpp",
                                        "engine/prefs/log_syncer.cpp",
                                        "engine/prefs/log_syncer.h"};
    for (const char* d : desktopOnly)
        if (relative == d) return false;
    return true;
}

TEST(WebSubset, BrowserBuildSourcesKeepToItsLibrary) {
    const fs::path root = SNAPMIRE_SOURCE_DIR;
    std::vector<std::regex> patterns;
    for (const Rule& rule : kRules)
        patterns.emplace_back(rule.pattern, std::regex::optimize);
    std::vector<std::string> problems;
    int files = 0;
    for (const char* top : {"engine", "game", "content", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            const fs::path relative = fs::relative(path, root);
            if (!compiledForTheWeb(relative)) continue;
            ++files;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string code = line.substr(0, line.find("//"));
                // Every rule names something in std or an include; other lines need no search.
                if (code.find("std::") == std::string::npos && code.find('#') == std::string::npos) continue;
                for (size_t r = 0; r < std::size(kRules); ++r) {
                    const Rule& rule = kRules[r];
                    if (rule.allowedIn && relative.string().rfind(rule.allowedIn, 0) == 0) continue;
                    if (std::regex_search(code, patterns[r]))
                        problems.push_back(relative.string() + ":" + std::to_string(number) + ": " +
                                           rule.why);
                }
            }
        }
    }
    EXPECT_GT(files, 100);
    std::ostringstream all;
    for (const auto& p : problems)
        all << p << "\n";
    EXPECT_TRUE(problems.empty()) << all.str();
}

}  // namespace
