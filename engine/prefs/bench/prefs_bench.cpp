// Costs of the preference store on the game's hot paths: a read (done every frame by many
// components) and the end-of-frame save of one changed key, with the syncs that make it safe
// against a power cut: in the background (the game's way), at once for progress, or on every commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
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

// A store in `dir` filled like the game's, its first syncs done; nullptr (the benchmark skipped)
// when it cannot be opened.
std::unique_ptr<SqlitePrefStore> openFilled(const BenchDir& dir, benchmark::State& state,
                                            const SqlitePrefStore::Options& options = {}) {
    auto store = SqlitePrefStore::open(dir.path / "prefs.db", options);
    if (!store) {
        state.SkipWithError("the store could not be opened");
        return nullptr;
    }
    fillLikeTheGame(*store);
    store->waitUntilSynced();
    return store;
}

enum class SyncPolicy { Background, AtOnce, EveryCommit };

// One frame that changed one key: the write plus its transaction. Reports the median and the
// 99th percentile of single flushes, since the log's periodic fold into the file makes a tail, and
// the syncs to the disk the store made, per minute of commits at this rate and per commit.
void flushOneChangedKey(benchmark::State& state, SyncPolicy policy) {
    BenchDir dir;
    SqlitePrefStore::Options options;
    options.syncEveryCommit = policy == SyncPolicy::EveryCommit;
    if (policy == SyncPolicy::AtOnce)
        options.syncAtOnce = [](std::string_view key) { return key == "TotalCoins"; };
    auto store = openFilled(dir, state, options);
    if (!store) return;
    const uint64_t syncsBefore = store->syncs();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int32_t coins = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        store->setInt("TotalCoins", ++coins);
        auto start = std::chrono::steady_clock::now();
        bool ok = store->flush();
        auto end = std::chrono::steady_clock::now();
        if (!ok) state.SkipWithError("flush failed");
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    const double syncs = static_cast<double>(store->syncs() - syncsBefore);
    state.counters["syncs_per_min"] = seconds > 0 ? syncs * 60.0 / seconds : 0.0;
    state.counters["syncs_per_commit"] = syncs / static_cast<double>(micros.size());
}

// The game's policy: the log is synced in the background, at most every SqlitePrefStore::kSyncInterval.
void BM_FlushOneChangedKey(benchmark::State& state) {
    flushOneChangedKey(state, SyncPolicy::Background);
}
BENCHMARK(BM_FlushOneChangedKey)->Unit(benchmark::kMicrosecond);

// A commit of progress (a won level, a purchase): synced before the flush returns.
void BM_FlushProgressKey(benchmark::State& state) {
    flushOneChangedKey(state, SyncPolicy::AtOnce);
}
BENCHMARK(BM_FlushProgressKey)->Unit(benchmark::kMicrosecond);

// Every commit synced before the flush returns, for comparison.
void BM_FlushOneChangedKeySynced(benchmark::State& state) {
    flushOneChangedKey(state, SyncPolicy::EveryCommit);
}
BENCHMARK(BM_FlushOneChangedKeySynced)->Unit(benchmark::kMicrosecond);

// A frame's commit at the game's rate of 60 frames a second, for a few seconds: the syncs per
// minute of play when every frame saves something (the most there can be).
void BM_CommitEveryFrameForSeconds(benchmark::State& state) {
    BenchDir dir;
    auto store = openFilled(dir, state);
    if (!store) return;
    double syncsPerMinute = 0;
    for (auto _ : state) {
        const uint64_t before = store->syncs();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= 180; ++frame) {
            store->setInt("TotalCoins", frame);
            store->flush();
            std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 16667));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        syncsPerMinute = static_cast<double>(store->syncs() - before) * 60.0 / seconds;
    }
    state.counters["syncs_per_min"] = syncsPerMinute;
}
BENCHMARK(BM_CommitEveryFrameForSeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The end of a frame that wrote nothing.
void BM_FlushWithNothingChanged(benchmark::State& state) {
    BenchDir dir;
    auto store = openFilled(dir, state);
    if (!store) return;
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
