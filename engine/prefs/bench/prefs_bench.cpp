// Costs of the preference store on the game's hot paths: a read (done every frame by many
// components) and the end-of-frame save of one changed key.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/snapshot_pref_store.h"
#include "engine/prefs/sqlite_pref_store.h"

using namespace engine;

namespace {

// A store holding about as many keys as the game uses.
void fillLikeTheGame(PrefStore& store) {
    for (int i = 0; i < 80; ++i)
        store.setInt("SomeGameKey" + std::to_string(i), i);
    store.setInt("TotalCoins", 12345);
    store.setFloat("SpeakerVolume", 0.75f);
    store.flush();
}

void BM_GetIntStringLiteral(benchmark::State& state) {
    MemoryPrefStore store;
    fillLikeTheGame(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getInt("TotalCoins"));
}
BENCHMARK(BM_GetIntStringLiteral);

void BM_GetFloatStringLiteral(benchmark::State& state) {
    MemoryPrefStore store;
    fillLikeTheGame(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getFloat("SpeakerVolume"));
}
BENCHMARK(BM_GetFloatStringLiteral);

// The same through the facade game code uses.
void BM_PrefsGetInt(benchmark::State& state) {
    Prefs::use(std::make_unique<MemoryPrefStore>());
    fillLikeTheGame(Prefs::store());
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::getInt("TotalCoins"));
    Prefs::use(nullptr);
}
BENCHMARK(BM_PrefsGetInt);

void BM_GetIntAbsentKey(benchmark::State& state) {
    MemoryPrefStore store;
    fillLikeTheGame(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getInt("LevelNumber3"));
}
BENCHMARK(BM_GetIntAbsentKey);

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "snapmire-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// One frame that changed one key: the write plus its transaction. Reports the median and the
// 99th percentile of single flushes, since the log's periodic fold into the file makes a tail.
void flushOneChangedKey(benchmark::State& state, bool syncEveryCommit) {
    BenchDir dir;
    SqlitePrefStore::Options options;
    options.syncEveryCommit = syncEveryCommit;
    auto store = SqlitePrefStore::open(dir.path / "prefs.db", options);
    if (!store) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    fillLikeTheGame(*store);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int32_t coins = 0;
    for (auto _ : state) {
        store->setInt("TotalCoins", ++coins);
        auto start = std::chrono::steady_clock::now();
        bool ok = store->flush();
        auto end = std::chrono::steady_clock::now();
        if (!ok) state.SkipWithError("flush failed");
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_FlushOneChangedKey(benchmark::State& state) {
    flushOneChangedKey(state, false);
}
BENCHMARK(BM_FlushOneChangedKey)->Unit(benchmark::kMicrosecond);

// The same with every commit synced to the device (power-cut safe), for comparison.
void BM_FlushOneChangedKeySynced(benchmark::State& state) {
    flushOneChangedKey(state, true);
}
BENCHMARK(BM_FlushOneChangedKeySynced)->Unit(benchmark::kMicrosecond);

// The end of a frame that wrote nothing.
void BM_FlushWithNothingChanged(benchmark::State& state) {
    BenchDir dir;
    auto store = SqlitePrefStore::open(dir.path / "prefs.db");
    if (!store) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    fillLikeTheGame(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->flush());
}
BENCHMARK(BM_FlushWithNothingChanged);

// The browser store reads its whole snapshot at start: N integer and N float keys. The time grows
// with N, not N squared.
void BM_SnapshotDecode(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    SnapshotPrefStore::Entries entries;
    for (int i = 0; i < keys; ++i) {
        entries.emplace_back("i" + std::to_string(i), PrefValue::ofInt(i));
        entries.emplace_back("f" + std::to_string(i), PrefValue::ofFloat(0.5f));
    }
    const std::string text = SnapshotPrefStore::encode(entries);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotPrefStore::decode(text, entries, error));
    state.SetComplexityN(keys);
}
BENCHMARK(BM_SnapshotDecode)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
