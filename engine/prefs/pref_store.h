// PrefStore: the in-memory view of the preferences that every read and write goes through.
//
// Reads and writes only touch memory, so game code may read a key every frame. Writes are
// remembered as pending changes; flush() hands them to the backend (persist) in one batch, and
// keeps them pending when the backend fails so that the next flush tries again and nothing is
// lost. Each key has one kind for good: a write of the other kind is a programming error that is
// logged and ignored, and a read of the other kind reads as absent.
//
// Used from the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace engine {

// One pending write handed to the backend. `key` stays valid for the whole persist call.
struct PrefChange {
    std::string_view key;
    PrefValue value;
};

class PrefStore {
  public:
    PrefStore() = default;
    virtual ~PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Keys that a store accepts: not empty, no control characters.
    static bool validKey(std::string_view key);

    // Absent keys (and keys of the other kind) read 0 / 0.0.
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    // The stored value, or nullptr when the key is absent.
    const PrefValue* find(std::string_view key) const;

    // Returns false (and logs) when the key holds the other kind or the value cannot be stored: NaN,
    // or a key that is empty or holds control characters (tab, newline, ...).
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);
    bool set(std::string_view key, PrefValue value);

    // Hands every pending change to the backend as one batch. True when nothing is left pending.
    bool flush();
    // Called with every batch just before the backend is handed it (tools that log what is saved,
    // such as the power-cut harness's driver, so that no saved batch goes unlogged); empty for none.
    void onSave(std::function<void(std::span<const PrefChange>)> listener) {
        saveListener_ = std::move(listener);
    }
    bool hasPendingChanges() const { return !pending_.empty(); }

    size_t size() const { return entries_.size(); }
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> entries() const;

    // Where the values are kept, for log lines and the prefs tool ("memory" or a file path).
    virtual std::string describe() const = 0;
    // A problem the player should see (on screen): empty when the store works as it should.
    virtual std::string notice() const { return {}; }
    // Grows by one whenever a new problem begins (a save failing after saves had worked again),
    // so that the screen can tell the player again; 0 while there has been none. Cheap to poll.
    virtual uint64_t noticeSerial() const { return notice().empty() ? 0 : 1; }
    // Gives every key the kind `kindOf` names (nullopt: a key it does not know, left alone). A value
    // stored with the other kind, by an older build or another tool, is converted and saved again,
    // with one log line per key; a float that is no whole number in the int range becomes 0.
    // Returns the number of keys converted.
    int convertKinds(const std::function<std::optional<PrefKind>(std::string_view)>& kindOf);

    // Makes what has been flushed safe against a power cut too, where flushes alone only guard
    // against the process dying. Slower than a flush; meant for quiet moments such as scene loads.
    virtual void makeDurable() {}

  protected:
    // Writes the batch durably, all of it or none of it. On false every change stays pending.
    virtual bool persist(std::span<const PrefChange> changes) = 0;
    // Called at the start of every flush, also when nothing is pending (a backend's own upkeep).
    virtual void beforeFlush() {}
    // Fills the view from the backend at open, without marking anything pending.
    void loadEntry(std::string key, PrefValue value);
    // Called from persist by a backend that lost its file and has to rewrite everything: every
    // key becomes pending and flush retries once at once with the full batch.
    void requestFullRewrite();
    // Every key becomes pending for the next flush (values whose save is in doubt).
    void markAllPending();
    // Forgets every value (a file found unreadable half way through its rows).
    void discardAll();

  private:
    struct Slot {
        PrefValue value;
        bool pending = false;
        mutable bool wrongKindReported = false;
    };
    // Transparent hashing lets a string literal or string_view look a key up without allocating.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    const Slot* slotOfKind(std::string_view key, PrefKind kind) const;
    bool persistPending();

    Map entries_;
    // Map nodes never move, so pending changes can point at them; both buffers are reused.
    std::vector<Map::value_type*> pending_;
    std::vector<PrefChange> batch_;
    bool rewriteRequested_ = false;
    std::function<void(std::span<const PrefChange>)> saveListener_;
};

}  // namespace engine
