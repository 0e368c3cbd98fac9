// Fuzz target: the browser store's snapshot, as the page's local storage may hold it. Any text
// opens a store (read, or kept aside with a fresh start); every value it loads is one the store
// could have written, and a write, a flush and a reopen read the values back bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/snapshot_pref_store.h"

namespace {

struct Slot : engine::SnapshotPrefStore::Slot {
    explicit Slot(std::map<std::string, std::string>& values) : values_(values) {}
    std::optional<std::string> read() override {
        auto it = values_.find("prefs");
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool write(const std::string& text) override {
        values_["prefs"] = text;
        return true;
    }
    bool keepAside(const std::string& suffix, const std::string& text) override {
        values_["prefs." + suffix] = text;
        return true;
    }
    std::string describe() const override { return "fuzz storage"; }
    std::map<std::string, std::string>& values_;
};

bool sameBits(const engine::PrefValue& a, const engine::PrefValue& b) {
    return a.kind == b.kind &&
           (a.kind == engine::PrefKind::Int ? a.intValue == b.intValue
                                            : std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    std::map<std::string, std::string> values;
    values["prefs"] = std::string(reinterpret_cast<const char*>(data), size);
    {
        auto store = engine::SnapshotPrefStore::open(std::make_unique<Slot>(values));
        for (const auto& [key, value] : store->entries()) {
            if (!engine::PrefStore::validKey(key)) __builtin_trap();
            if (value.kind == engine::PrefKind::Float && std::isnan(value.floatValue)) __builtin_trap();
        }
        store->setInt("TotalCoins", store->getInt("TotalCoins") + 1);
        store->setFloat("MusicVolume", 0.5f);
        if (!store->flush()) __builtin_trap();
        const auto before = store->entries();
        auto again = engine::SnapshotPrefStore::open(std::make_unique<Slot>(values));
        const auto after = again->entries();
        if (after.size() != before.size()) __builtin_trap();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i].first != before[i].first || !sameBits(after[i].second, before[i].second))
                __builtin_trap();
    }
    engine::Log::clear();
    return 0;
}
