/*
 * Keeps one picture of the recorded state: a hash and a name by object serial, and the
 * preferences. A recorder calls diff, which returns the changes against that picture and then
 * replaces it. A replay calls apply, which rebuilds the picture from those changes, and then
 * compare, which sets it against the running engine. Deltas build on each other, so they must be
 * applied in the order diff made them, with none left out.
 */
#include "app/replay/session_state.h"

#include <sstream>

#include "engine/core/object.h"

namespace app {

std::string describePref(const engine::PrefValue& value) {
    std::ostringstream s;
    // Nine significant digits tell any two different 32-bit floats apart; with the stream's
    // default of six, a message could show the same number for both sides.
    s.precision(9);
    if (value.kind == engine::PrefKind::Int)
        s << "int " << value.intValue;
    else
        s << "float " << value.floatValue;
    return s.str();
}

// With objects 1, 2 and 3 held at hashes 10, 20 and 30, and entries 1:10, 2:25 and 4:40 coming in,
// `changed` gets 2 and a new 4, `removed` gets 3, and the entry count is 3.
CheckpointDelta SessionState::diff(const std::vector<engine::ObjectHash>& entries,
                                   const std::vector<const engine::Object*>& objects,
                                   const PrefEntries& prefs) {
    CheckpointDelta d;
    d.total = engine::WorldChecksum::combine(entries);
    d.entries = static_cast<uint32_t>(entries.size());
    std::map<uint64_t, uint64_t> next;
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::ObjectHash& e = entries[i];
        next.emplace_hint(next.end(), e.serial, e.hash);
        auto old = world_.find(e.serial);
        if (old == world_.end()) {
            const engine::Object* o = i < objects.size() ? objects[i] : nullptr;
            std::string name = o ? o->name() : std::string();
            // The delta gets a copy before the name is moved into names_. Names are taken only
            // when an object is first seen, so a later renaming is not followed.
            d.changed.push_back({e.serial, e.hash, name, true});
            names_[e.serial] = std::move(name);
        } else if (old->second != e.hash) {
            d.changed.push_back({e.serial, e.hash, {}, false});
        }
    }
    // world_ must still hold the previous checkpoint here, so it is replaced only after this loop.
    for (const auto& [serial, hash] : world_)
        if (!next.count(serial)) {
            d.removed.push_back(serial);
            names_.erase(serial);
        }
    world_ = std::move(next);

    std::map<std::string, engine::PrefValue, std::less<>> nextPrefs(prefs.begin(), prefs.end());
    for (const auto& [key, value] : nextPrefs) {
        auto old = prefs_.find(key);
        if (old == prefs_.end() || !(old->second == value)) d.prefsSet.emplace_back(key, value);
    }
    for (const auto& [key, value] : prefs_)
        if (!nextPrefs.count(key)) d.prefsRemoved.push_back(key);
    prefs_ = std::move(nextPrefs);
    return d;
}

// A refusal can leave the picture partly changed, so no further delta may be applied after one.
bool SessionState::apply(const CheckpointDelta& d, std::string& why) {
    for (uint64_t serial : d.removed) {
        if (!world_.erase(serial)) {
            why = "it removes object " + std::to_string(serial) + ", which it never had";
            return false;
        }
        names_.erase(serial);
    }
    for (const CheckpointDelta::Changed& c : d.changed) {
        if (c.isNew) {
            names_[c.serial] = c.name;
        } else if (!world_.count(c.serial)) {
            why = "it changes object " + std::to_string(c.serial) + ", which it never had";
            return false;
        }
        world_[c.serial] = c.hash;
    }
    for (const std::string& key : d.prefsRemoved)
        prefs_.erase(key);
    for (const auto& [key, value] : d.prefsSet)
        prefs_[key] = value;
    // Catches a delta that does not fit the picture, as far as the number of objects shows it:
    // three objects with one removed and one new must make three again.
    if (world_.size() != d.entries) {
        why = "it leaves " + std::to_string(world_.size()) + " objects where it says " +
              std::to_string(d.entries);
        return false;
    }
    return true;
}

// Both sides are walked in step, which needs `entries` in rising serial order and `prefs` in key
// order; otherwise items present on both sides could be reported as missing.
std::optional<std::string> SessionState::compare(engine::Engine& engine,
                                                 const std::vector<engine::ObjectHash>& entries,
                                                 const PrefEntries& prefs) const {
    // The lowest serial that differs (created first, so most likely where the drift began), and how
    // many differ in all.
    std::string world;
    size_t differing = 0;
    auto recorded = world_.begin();
    size_t i = 0;
    auto note = [&](std::string what) {
        if (differing++ == 0) world = std::move(what);
    };
    // With serials 1, 2 and 4 recorded, 1, 3 and 4 in the engine, and only the hash of 4 changed,
    // 2 is noted as gone, then 3 as extra and 4 as different are just counted: the text is about
    // 2, "and 2 more entries".
    while (recorded != world_.end() || i < entries.size()) {
        if (i < entries.size() && (recorded == world_.end() || entries[i].serial < recorded->first)) {
            if (differing == 0)
                note(engine::WorldChecksum::describe(engine, entries[i].serial) +
                     " is there, and not in the recording");
            else
                ++differing;
            ++i;
        } else if (i >= entries.size() || recorded->first < entries[i].serial) {
            auto name = names_.find(recorded->first);
            std::string what = "object " + std::to_string(recorded->first);
            if (name != names_.end() && !name->second.empty())
                what = "\"" + name->second + "\" (" + what + ")";
            note(what + " is in the recording, and gone in the replay");
            ++recorded;
        } else {
            if (recorded->second != entries[i].hash) {
                if (differing == 0)
                    note(engine::WorldChecksum::describe(engine, entries[i].serial) + " differs");
                else
                    ++differing;
            }
            ++recorded;
            ++i;
        }
    }
    if (differing > 1) world += " (and " + std::to_string(differing - 1) + " more entries)";

    std::string store;
    auto want = prefs_.begin();
    size_t k = 0;
    // Stops at the first key that differs, so the two branches for a key on one side only need not
    // move on.
    while (store.empty() && (want != prefs_.end() || k < prefs.size())) {
        if (k < prefs.size() && (want == prefs_.end() || prefs[k].first < want->first)) {
            store = "the store has " + prefs[k].first + " = " + describePref(prefs[k].second) +
                    ", which the recording does not";
        } else if (k >= prefs.size() || want->first < prefs[k].first) {
            store = "the store lacks " + want->first + " (recorded " + describePref(want->second) + ")";
        } else {
            if (!(want->second == prefs[k].second))
                store = "the store has " + want->first + " = " + describePref(prefs[k].second) +
                        ", recorded " + describePref(want->second);
            ++want;
            ++k;
        }
    }
    if (world.empty() && store.empty()) return std::nullopt;
    if (world.empty()) return store;
    if (store.empty()) return world;
    return world + "; " + store;
}

}  // namespace app
