// Fuzz target: the content data as the game reads it. The first byte picks the file the rest
// replaces (the level scene files, the four level files, the crocodile rig's animation controller,
// the menu and store files); the scene that reads it is then built and run for a few frames, as the
// game would. A broken file must
// give the error screen, never a crash, a sanitizer report, an uncaught exception or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/scenes/scene_list.h"
#include "engine/animation/animation_asset_error.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

struct Kind {
    const char* file;
    const char* scene;  // the scene built from it
    int env;            // the environment played (its level 1)
};
constexpr Kind kKinds[] = {
    {"land_level.json", "Game4", 1},    {"water_level.json", "Game6", 3},   {"levels/beach.json", "Game4", 1},
    {"levels/forest.json", "Game4", 2}, {"levels/jungle.json", "Game4", 4}, {"levels/water.json", "Game6", 3},
    {"crocodile_rig.json", "Game6", 3}, {"menu.json", "PlayScreen1", 1},    {"store.json", "PlayScreen1", 1},
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A private copy of the content folder that the mutated files are written into.
const fs::path& contentCopy() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("snapmire_content_fuzz_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::copy(fs::path(SNAPMIRE_SOURCE_DIR) / "content/data", d, fs::copy_options::recursive);
        setenv("SNAPMIRE_CONTENT_DIR", d.c_str(), 1);
        engine::Log::setEcho(false);
        return d;
    }();
    // Registered once the folder's name exists, so it is removed before the name is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          fs::remove_all(contentCopy(), ec);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const fs::path& dir = contentCopy();
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const fs::path file = dir / kind.file;
    const std::string original = readFile(fs::path(SNAPMIRE_SOURCE_DIR) / "content/data" / kind.file);

    if (std::string(kind.file) == "crocodile_rig.json") {
        // The reader alone first: only its own error may come out of it.
        try {
            engine::AnimatorController::fromText(text, kind.file);
        } catch (const engine::AnimationAssetError&) {
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    {
        engine::resetProcessState();
        engine::Engine engine;
        content::registerGame(engine.scenes());
        engine::Prefs::setInt("env", kind.env);
        engine.startWith(kind.scene);
        for (int i = 0; i < 3; ++i)
            engine.frame(1.f / 60.f);
    }
    engine::resetProcessState();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}
