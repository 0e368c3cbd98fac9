// SnapshotPrefStore: preferences kept as one text snapshot in a single storage slot, replaced whole
// on every flush. The browser build keeps its store this way in the page's local storage, whose one
// write of a value is all or nothing: a closed or crashed tab keeps the last flushed frame.
//
// The snapshot is JSON: {"format": "snapmire-prefs-1", "ints": {key: n}, "floats": {key: x}} with
// floats written so they read back bit for bit (infinities as the strings "inf" and "-inf"). A
// slot that holds something else is never fatal: it is kept aside in another slot, one warning
// says so, and the store starts empty, as the desktop store does with a damaged file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace engine {

class SnapshotPrefStore : public PrefStore {
  public:
    // Where the snapshot lives.
    class Slot {
      public:
        virtual ~Slot() = default;
        // The stored text, or nothing when the slot is empty.
        virtual std::optional<std::string> read() = 0;
        // Replaces the text at once, all of it or none of it.
        virtual bool write(const std::string& text) = 0;
        // Keeps unreadable text under a new name (with `suffix`, such as "corrupt-20260101-120000").
        virtual bool keepAside(const std::string& suffix, const std::string& text) = 0;
        virtual std::string describe() const = 0;
    };

    // Reads the slot; an unreadable snapshot is kept aside and the store starts empty.
    static std::unique_ptr<SnapshotPrefStore> open(std::unique_ptr<Slot> slot);
    ~SnapshotPrefStore() override;

    std::string describe() const override { return slot_->describe(); }
    // Set once a write is refused (the storage quota): the player is told progress is not saved.
    std::string notice() const override { return notice_; }
    // One more for every refusal that follows a write that worked, so the player is told again.
    uint64_t noticeSerial() const override { return noticeSerial_; }
    // Where an unreadable snapshot was kept aside (empty when none was).
    const std::string& setAsideSuffix() const { return setAside_; }

    using Entries = std::vector<std::pair<std::string, PrefValue>>;
    static std::string encode(const Entries& entries);
    // Fills `out`; false with the problem in `error` when the snapshot as a whole is unreadable.
    // Entries that cannot be stored (an integer beyond 32 bits, a number beyond the float range, a
    // key with a control character, a float under an integer's key) are left out one by one and
    // counted in `skipped`.
    static bool decode(const std::string& text, Entries& out, std::string& error, int* skipped = nullptr);

  protected:
    bool persist(std::span<const PrefChange> changes) override;

  private:
    explicit SnapshotPrefStore(std::unique_ptr<Slot> slot) : slot_(std::move(slot)) {}
    std::unique_ptr<Slot> slot_;
    std::string setAside_;
    std::string notice_;
    uint64_t noticeSerial_ = 0;
    bool failing_ = false;
};

}  // namespace engine
