#include "engine/prefs/snapshot_pref_store.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kFormat = "snapmire-prefs-1";

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

std::string SnapshotPrefStore::encode(const Entries& entries) {
    nlohmann::ordered_json ints = nlohmann::ordered_json::object();
    nlohmann::ordered_json floats = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) {
        if (value.kind == PrefKind::Int) {
            ints[key] = value.intValue;
        } else if (std::isinf(value.floatValue)) {
            // JSON has no literal for infinity and the library would print null, which decode
            // refuses, so a string carries the sign instead.
            floats[key] = value.floatValue > 0 ? "inf" : "-inf";
        } else {
            // As a double, which holds every float exactly and prints with enough digits to read back.
            floats[key] = static_cast<double>(value.floatValue);
        }
    }
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    return doc.dump();
}

bool SnapshotPrefStore::decode(const std::string& text, Entries& out, std::string& error, int* skipped) {
    out.clear();
    if (skipped) *skipped = 0;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) {
        error = std::string("format: expected \"") + kFormat + "\"";
        return false;
    }
    for (const char* section : {"ints", "floats"}) {
        if (!doc.contains(section) || !doc[section].is_object()) {
            error = std::string(section) + ": expected an object";
            return false;
        }
    }
    // A damaged entry is left out on its own, as the desktop store leaves out a damaged row: the
    // rest of the player's progress still loads.
    int bad = 0;
    std::unordered_set<std::string_view> intKeys;
    const nlohmann::json& ints = doc["ints"];
    for (auto it = ints.begin(); it != ints.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // Unsigned JSON numbers above the int64 range must not wrap into a small signed value.
        const bool inRange =
            v.is_number_integer() &&
            (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                                    : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
        if (!validKey(key) || !inRange) {
            ++bad;
            continue;
        }
        out.emplace_back(key, PrefValue::ofInt(static_cast<int32_t>(v.get<int64_t>())));
        intKeys.insert(key);
    }
    const nlohmann::json& floats = doc["floats"];
    for (auto it = floats.begin(); it != floats.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        std::optional<float> f;
        if (v.is_number()) {
            const double d = v.get<double>();
            // A finite number beyond the float range would turn into an infinity nobody stored.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                f = static_cast<float>(d);
        } else if (v == "inf" || v == "-inf") {
            f = v == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        // A key is of one kind only: the integer read first stays.
        if (!f || !validKey(key) || intKeys.count(key) > 0) {
            ++bad;
            continue;
        }
        out.emplace_back(key, PrefValue::ofFloat(*f));
    }
    if (skipped) *skipped = bad;
    return true;
}

std::unique_ptr<SnapshotPrefStore> SnapshotPrefStore::open(std::unique_ptr<Slot> slot) {
    std::unique_ptr<SnapshotPrefStore> store(new SnapshotPrefStore(std::move(slot)));
    std::optional<std::string> text = store->slot_->read();
    if (!text) return store;
    Entries entries;
    std::string error;
    int skipped = 0;
    if (!decode(*text, entries, error, &skipped)) {
        std::string suffix = "corrupt-" + timeStamp();
        if (store->slot_->keepAside(suffix, *text)) {
            store->setAside_ = suffix;
            Log::warning("preferences: ", store->slot_->describe(), " could not be read (", error,
                         "); it was kept aside as ", suffix, " and the game starts fresh");
        } else {
            Log::warning("preferences: ", store->slot_->describe(), " could not be read (", error,
                         ") nor kept aside; the game starts fresh");
        }
        return store;
    }
    if (skipped > 0) {
        // The next flush rewrites the snapshot without them; the text as it was is kept aside first.
        std::string suffix = "damaged-" + timeStamp();
        const bool kept = store->slot_->keepAside(suffix, *text);
        Log::warning("preferences: ", skipped, " damaged entr", skipped == 1 ? "y" : "ies", " in ",
                     store->slot_->describe(), " could not be read and were left out",
                     kept ? "; the snapshot as it was is kept aside as " + suffix : std::string());
    }
    for (auto& [key, value] : entries)
        store->loadEntry(std::move(key), value);
    return store;
}

SnapshotPrefStore::~SnapshotPrefStore() {
    // The flush has to happen here, while slot_ and this class's persist still exist; in the base
    // destructor the virtual call could no longer reach them.
    if (hasPendingChanges() && !flush())
        Log::warning("preferences: the last changes could not be saved to ", slot_->describe());
}

bool SnapshotPrefStore::persist(std::span<const PrefChange>) {
    // The view already holds every pending change, so the whole view is the new snapshot.
    bool ok = slot_->write(encode(entries()));
    if (!ok && !failing_) {
        // Usually the page's storage quota: the player is told, and every change stays pending.
        notice_ = "Progress cannot be saved: " + slot_->describe() +
                  " refused the write (storage full or switched off)";
        Log::warning("preferences: ", notice_, "; retrying");
        ++noticeSerial_;
    }
    if (ok) notice_.clear();
    failing_ = !ok;
    return ok;
}

}  // namespace engine
