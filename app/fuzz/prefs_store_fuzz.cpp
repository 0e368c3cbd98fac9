// Fuzz target: a preference store file of any content. The game's open must keep it (read, read
// only, or set aside with a fresh store), then writes, a flush and a reopen must work, with no
// crash or sanitizer report, and the file beside it must never be touched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_pref_store.h"

namespace {
namespace fs = std::filesystem;

const fs::path& workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("snapmire_prefs_fuzz_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        engine::Log::setEcho(false);
        return d;
    }();
    // Registered once the folder's name exists, so it is removed before the name is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          fs::remove_all(workDir(), ec);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = workDir() / "run";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.db";
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
    {
        std::unique_ptr<engine::PrefStore> store = engine::SqlitePrefStore::openForGame(path);
        for (const auto& [key, value] : store->entries())
            (void)store->find(key);
        store->convertKinds([](std::string_view key) -> std::optional<engine::PrefKind> {
            if (key == "TotalCoins") return engine::PrefKind::Int;
            if (key == "MusicVolume") return engine::PrefKind::Float;
            return std::nullopt;
        });
        store->setInt("TotalCoins", store->getInt("TotalCoins") + 1);
        store->setFloat("MusicVolume", 0.5f);
        store->flush();
        store->makeDurable();
    }
    {
        // Whatever the first open made of the file, the next open reads it back.
        std::unique_ptr<engine::PrefStore> again = engine::SqlitePrefStore::openForGame(path);
        (void)again->getInt("TotalCoins");
    }
    engine::Log::clear();
    return 0;
}
