/*
 * Values live in a hash map, and pending_ lists the entries that still have to be saved. A write
 * updates the map and queues its entry once, with the slot's pending flag guarding against
 * duplicates. flush() builds a batch from the queue, shows it to the listener and passes it to
 * persist(); the flags and the queue are cleared only on success. Loading fills the map without
 * queueing, while kind conversion and rewrite requests queue entries for the next batch.
 */
#include "engine/prefs/pref_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
// Bitwise equality, so that a write of -0.0 over 0.0 still reaches the disk.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == PrefKind::Int) return a.intValue == b.intValue;
    return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
}
}  // namespace

const PrefStore::Slot* PrefStore::slotOfKind(std::string_view key, PrefKind kind) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const Slot& slot = it->second;
    if (slot.value.kind != kind) {
        // Reads may come every frame, so a mismatch is logged once per key. The flag is mutable
        // because reading is const.
        if (!slot.wrongKindReported) {
            slot.wrongKindReported = true;
            Log::error("preferences: \"", key, "\" holds ", kindName(slot.value.kind), " but was read as ",
                       kindName(kind), "; it reads as 0");
        }
        return nullptr;
    }
    return &slot;
}

int32_t PrefStore::getInt(std::string_view key) const {
    const Slot* s = slotOfKind(key, PrefKind::Int);
    return s ? s->value.intValue : 0;
}

float PrefStore::getFloat(std::string_view key) const {
    const Slot* s = slotOfKind(key, PrefKind::Float);
    return s ? s->value.floatValue : 0.f;
}

bool PrefStore::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

// The pointer leads into the map: it shows later writes to the key and is valid until discardAll()
// or the store's end.
const PrefValue* PrefStore::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.value;
}

bool PrefStore::setInt(std::string_view key, int32_t value) {
    return set(key, PrefValue::ofInt(value));
}

bool PrefStore::setFloat(std::string_view key, float value) {
    return set(key, PrefValue::ofFloat(value));
}

// The cast matters where char is signed: bytes of non-ASCII UTF-8 text would be negative there and
// fail the test against 0x20.
bool PrefStore::validKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool PrefStore::set(std::string_view key, PrefValue value) {
    if (key.empty()) {
        Log::error("preferences: a value was written under an empty key; ignored");
        return false;
    }
    if (!validKey(key)) {
        Log::error("preferences: a key with a control character was written; ignored");
        return false;
    }
    // NaN cannot be stored (the database turns it into a missing value), and it is never a
    // meaningful setting; keep whatever was there before.
    if (value.kind == PrefKind::Float && std::isnan(value.floatValue)) {
        Log::error("preferences: NaN written to \"", key, "\"; ignored");
        return false;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A new key is queued even when its value is 0, because hasKey() tells a stored 0 from an
        // absent key.
        it = entries_.emplace(std::string(key), Slot{value}).first;
    } else {
        Slot& slot = it->second;
        if (slot.value.kind != value.kind) {
            Log::error("preferences: \"", key, "\" holds ", kindName(slot.value.kind), ", so the ",
                       kindName(value.kind), " write was ignored");
            return false;
        }
        if (sameValue(slot.value, value)) return true;
        slot.value = value;
        // Already queued, and the batch takes its value at flush time: writing 3 and then 4 before
        // a flush saves one change, 4.
        if (slot.pending) return true;
    }
    it->second.pending = true;
    pending_.push_back(&*it);
    return true;
}

bool PrefStore::persistPending() {
    // Built afresh for each attempt, since persist() may have queued more entries. The batch is
    // separate from pending_, so that growth leaves the span in the backend's hands intact. A
    // listener sees a retried batch again.
    batch_.clear();
    for (Map::value_type* entry : pending_)
        batch_.push_back({entry->first, entry->second.value});
    if (saveListener_) saveListener_(batch_);
    return persist(batch_);
}

bool PrefStore::flush() {
    // Runs ahead of the empty check, so entries it marks pending go out in this same flush.
    beforeFlush();
    if (pending_.empty()) return true;
    rewriteRequested_ = false;
    bool ok = persistPending();
    // Only a backend that asked for a rewrite gets a second try, and only one. It must also return
    // false from persist() when asking: on true, the entries it just marked would be cleared
    // without having been in the batch.
    if (!ok && rewriteRequested_) {
        rewriteRequested_ = false;
        ok = persistPending();
    }
    if (!ok) return false;
    for (Map::value_type* entry : pending_)
        entry->second.pending = false;
    pending_.clear();
    return true;
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(entries_.size());
    for (const auto& [key, slot] : entries_)
        out.emplace_back(key, slot.value);
    // The map's order is unspecified; sorting makes the result the same for the same contents.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PrefStore::loadEntry(std::string key, PrefValue value) {
    // A value already in memory is newer than the file's.
    entries_.try_emplace(std::move(key), Slot{value});
}

int PrefStore::convertKinds(const std::function<std::optional<PrefKind>(std::string_view)>& kindOf) {
    int converted = 0;
    for (auto& entry : entries_) {
        std::optional<PrefKind> kind = kindOf(entry.first);
        Slot& slot = entry.second;
        if (!kind || *kind == slot.value.kind) continue;
        const PrefValue before = slot.value;
        if (*kind == PrefKind::Float) {
            // Floats hold whole numbers exactly only up to 16777216, so a larger integer may be
            // rounded: 16777217 becomes 16777216.
            slot.value = PrefValue::ofFloat(static_cast<float>(before.intValue));
        } else {
            const float f = before.floatValue;
            // The upper bound is strict because 2147483647 has no float of its own and 2147483648
            // is already out of range, while the lower bound is exact. So 3.0 becomes 3, and 2.5
            // or an infinity becomes 0.
            const bool whole =
                std::isfinite(f) && f == std::floor(f) && f >= -2147483648.f && f < 2147483648.f;
            slot.value = PrefValue::ofInt(whole ? static_cast<int32_t>(f) : 0);
        }
        Log::warning("preferences: \"", entry.first, "\" was stored as ", kindName(before.kind), " ",
                     before.kind == PrefKind::Int ? std::to_string(before.intValue)
                                                  : std::to_string(before.floatValue),
                     "; the game keeps it as ", kindName(*kind), " ",
                     *kind == PrefKind::Int ? std::to_string(slot.value.intValue)
                                            : std::to_string(slot.value.floatValue));
        // The old mismatch is settled, so a later wrong read is logged anew.
        slot.wrongKindReported = false;
        if (!slot.pending) {
            slot.pending = true;
            pending_.push_back(&entry);
        }
        ++converted;
    }
    return converted;
}

void PrefStore::discardAll() {
    // pending_ points into entries_, so the two must be emptied together or the next flush would
    // follow dangling pointers.
    pending_.clear();
    entries_.clear();
}

void PrefStore::requestFullRewrite() {
    rewriteRequested_ = true;
    markAllPending();
}

void PrefStore::markAllPending() {
    for (auto& entry : entries_) {
        // Queueing an entry twice would put its key in the batch twice.
        if (entry.second.pending) continue;
        entry.second.pending = true;
        pending_.push_back(&entry);
    }
}

}  // namespace engine
