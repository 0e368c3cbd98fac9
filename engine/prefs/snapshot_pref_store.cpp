/*
 * Converts the store's view to and from JSON text and connects that text to a storage slot. open
 * reads the slot, decodes the text and feeds the entries to the base class; an empty slot gives an
 * empty store. Each flush with changes reaches persist, which encodes the complete view again, so
 * there are no partial updates to merge. decode gives up at the first bad field, and open then
 * loads nothing from that text.
 */
#include "engine/prefs/snapshot_pref_store.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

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

bool SnapshotPrefStore::decode(const std::string& text, Entries& out, std::string& error) {
    out.clear();
    // The last argument turns parse exceptions off: a syntax error yields a discarded value, which
    // is tested next.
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
    for (const auto& [key, v] : doc["ints"].items()) {
        // A number written as 3.0 is refused along with text. Reading at 64 bits first lets
        // 2147483648 be seen as too large instead of being cut down to 32 bits.
        if (key.empty() || !v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            v.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            error = "ints." + key + ": expected a 32-bit integer, found " + v.dump();
            return false;
        }
        out.emplace_back(key, PrefValue::ofInt(static_cast<int32_t>(v.get<int64_t>())));
    }
    for (const auto& [key, v] : doc["floats"].items()) {
        float f = 0.f;
        if (v.is_number() && !key.empty()) {
            f = static_cast<float>(v.get<double>());
        } else if (v == "inf" || v == "-inf") {
            f = v == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        } else {
            error = "floats." + key + ": expected a number, found " + v.dump();
            return false;
        }
        // The integers are already in `out`, and loadEntry keeps the first value it gets for a
        // key, so a key present in both sections would silently lose its float.
        for (const auto& [other, value] : out)
            if (other == key) {
                error = "floats." + key + ": also stored as an integer";
                return false;
            }
        out.emplace_back(key, PrefValue::ofFloat(f));
    }
    return true;
}

std::unique_ptr<SnapshotPrefStore> SnapshotPrefStore::open(std::unique_ptr<Slot> slot) {
    std::unique_ptr<SnapshotPrefStore> store(new SnapshotPrefStore(std::move(slot)));
    std::optional<std::string> text = store->slot_->read();
    if (!text) return store;
    Entries entries;
    std::string error;
    if (!decode(*text, entries, error)) {
        std::string suffix = "corrupt-" + timeStamp();
        // The suffix is remembered only when the copy succeeded, so setAsideSuffix does not name a
        // copy that was refused.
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
    // A run of failures logs one warning; the first write that succeeds clears the flag, so a
    // later failure is reported again.
    if (!ok && !failing_) Log::warning("preferences: ", slot_->describe(), " refused the write; retrying");
    failing_ = !ok;
    return ok;
}

}  // namespace engine
