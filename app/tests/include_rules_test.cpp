// The include rules of the tree: layers point down (app -> content -> game -> engine), the game's
// subsystems meet only through game/contracts and game/state, and each engine service includes only
// the services listed for it below. A new include that breaks a rule fails here with its file and
// line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The unit a path belongs to: "engine/<service>", "engine/kits/<kit>", "game/<subsystem>",
// "game/levels/<kind>", "content" or "app".
std::string unitOf(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path))
        parts.push_back(p.string());
    if (parts.size() < 2) return parts.empty() ? "" : parts[0];
    if ((parts[0] == "engine" && parts[1] == "kits") || (parts[0] == "game" && parts[1] == "levels"))
        return parts.size() >= 3 ? parts[0] + "/" + parts[1] + "/" + parts[2] : parts[0] + "/" + parts[1];
    if (parts[0] == "engine" || parts[0] == "game") return parts[0] + "/" + parts[1];
    return parts[0];
}

int layerOf(const std::string& unit) {
    const std::string top = unit.substr(0, unit.find('/'));
    if (top == "engine") return 0;
    if (top == "game") return 1;
    if (top == "content") return 2;
    if (top == "app") return 3;
    return -1;
}

// Tests, benchmarks and the testing helpers put a unit together with its neighbours, so the
// rules between units of one layer do not bind them; the layers still do, except that any test
// may use a testing helper.
bool isTestFile(const std::string& path) {
    for (const auto& p : fs::path(path)) {
        const std::string s = p.string();
        if (s == "tests" || s == "bench" || s == "testing") return true;
    }
    return false;
}
bool isTestingHelper(const std::string& path) {
    for (const auto& p : fs::path(path))
        if (p.string() == "testing") return true;
    return false;
}

// What each engine service may include besides itself. The renderer draws what the kits show
// (ads, minimap markers) through its overlay hook, so it does not include them.
const std::map<std::string, std::set<std::string>>& engineEdges() {
    static const std::set<std::string> base = {"engine/core", "engine/math"};
    static const std::set<std::string> kit = {
        "engine/core",      "engine/math",       "engine/prefs", "engine/physics",
        "engine/animation", "engine/navigation", "engine/input", "engine/ui",
        "engine/audio",     "engine/render",     "engine/image", "engine/kits/app_services"};
    static const std::map<std::string, std::set<std::string>> edges = {
        {"engine/math", {}},
        {"engine/image", {}},
        {"engine/core", {"engine/math"}},
        {"engine/prefs", base},
        {"engine/physics", base},
        {"engine/animation", base},
        {"engine/navigation", base},
        {"engine/audio", base},
        {"engine/input", base},
        {"engine/ui", {"engine/core", "engine/math", "engine/input"}},
        {"engine/render", {"engine/core", "engine/math", "engine/ui", "engine/image"}},
        {"engine/kits/ads", kit},
        {"engine/kits/app_services", kit},
        {"engine/kits/character", kit},
        {"engine/kits/minimap", kit},
        {"engine/kits/path_follower", kit},
        {"engine/kits/share", kit},
        {"engine/kits/tween", kit},
    };
    return edges;
}

// Why `from` (a file of unit `fromUnit`) may not include `target`, or "" when it may.
std::string breach(const std::string& from, const std::string& target) {
    const std::string u = unitOf(from);
    const std::string v = unitOf(target);
    if (u == v) return "";
    const int lu = layerOf(u);
    const int lv = layerOf(v);
    if (lu < 0 || lv < 0) return "";  // outside the four layers (system or generated headers)
    const bool test = isTestFile(from);
    if (test && isTestingHelper(target)) return "";
    if (lv > lu)
        return u + " is below " + v + ": includes only point down (app -> content -> game -> engine)";
    if (lv < lu || test) return "";
    if (lu == 1) {
        if (u == "game/state") return "game/state includes no other game module";
        if (u == "game/contracts") {
            if (v == "game/state") return "";
            return "game/contracts includes only game/state and the engine";
        }
        if (v == "game/contracts" || v == "game/state") return "";
        return u + " may not include " + v +
               ": subsystems meet through game/contracts (or call a registered operation by name)";
    }
    if (lu == 0) {
        const auto it = engineEdges().find(u);
        if (it == engineEdges().end())
            return u + " is not in the table of engine services (add it with what it may include)";
        if (!it->second.count(v)) return u + " may not include " + v;
    }
    return "";
}

struct Breach {
    std::string where;  // file:line
    std::string message;
};

// Every quoted include of every source file under the four layer folders of `root`.
std::vector<Breach> checkTree(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Breach> out;
    for (const char* top : {"engine", "game", "content", "app"}) {
        if (!fs::exists(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string rel = fs::relative(f, root).generic_string();
            std::ifstream in(f);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string why = breach(rel, m[1]);
                if (!why.empty())
                    out.push_back({rel + ":" + std::to_string(n), "includes \"" + m[1].str() + "\": " + why});
            }
        }
    }
    return out;
}

std::string describe(const std::vector<Breach>& breaches) {
    std::string s;
    for (const auto& b : breaches)
        s += b.where + ": " + b.message + "\n";
    return s;
}

TEST(IncludeRules, TheTreeKeepsThem) {
    const auto breaches = checkTree(SNAPMIRE_SOURCE_DIR);
    EXPECT_TRUE(breaches.empty()) << describe(breaches);
}

// A small tree with one include per file, each either allowed or a breach of one rule.
TEST(IncludeRules, EachRuleIsCaughtWithFileAndLine) {
    struct Case {
        const char* file;
        const char* include;
        bool breaks;
    };
    const Case cases[] = {
        {"game/outcome/result.cpp", "game/levels/water/manage.h", true},         // sibling subsystem
        {"game/outcome/result2.cpp", "game/contracts/level_director.h", false},  // through the contracts
        {"game/outcome/result3.cpp", "game/state/pref_keys.h", false},
        {"game/outcome/result4.cpp", "engine/ui/slider.h", false},
        {"game/outcome/result5.cpp", "content/scenes/data_file.h", true},  // upwards
        {"game/contracts/c.cpp", "game/outcome/game_point.h", true},       // the leaf stays a leaf
        {"game/state/s.cpp", "game/contracts/level_result.h", true},
        {"game/levels/land/l.cpp", "game/levels/water/manage.h", true},
        {"engine/core/e.cpp", "game/state/pref_keys.h", true},
        {"engine/render/r.cpp", "engine/kits/ads/ad_service.h",
         true},  // the renderer draws kits through its hook
        {"engine/render/r2.cpp", "engine/ui/canvas.h", false},
        {"engine/physics/p.cpp", "engine/render/mesh.h", true},
        {"engine/brandnew/n.cpp", "engine/core/object.h", true},  // a new service must be put in the table
        {"game/outcome/tests/t.cpp", "game/levels/water/manage.h", false},  // tests put units together
        {"game/outcome/tests/t2.cpp", "content/testing/level_fixture.h", false},
        {"game/outcome/tests/t3.cpp", "app/play_script.h", true},
        {"content/scenes/s.cpp", "game/outcome/game_point.h", false},
        {"app/a.cpp", "content/scenes/scene_list.h", false},
    };
    const fs::path root = fs::temp_directory_path() / ("include_rules_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const auto& c : cases) {
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// fixture\n#include <vector>\n#include \"" << c.include << "\"\n";
    }
    const auto breaches = checkTree(root);
    fs::remove_all(root);

    for (const auto& c : cases) {
        const std::string where = std::string(c.file) + ":3";
        const bool found = std::any_of(breaches.begin(), breaches.end(), [&](const Breach& b) {
            return b.where == where && b.message.find(c.include) != std::string::npos;
        });
        EXPECT_EQ(found, c.breaks) << c.file << " including " << c.include << "\n" << describe(breaches);
    }
}

}  // namespace
