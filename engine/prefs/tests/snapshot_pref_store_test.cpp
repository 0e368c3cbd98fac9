// The browser build's store: the whole view as one snapshot in one slot (the page's local storage).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/snapshot_pref_store.h"

namespace engine {
namespace {

// Local storage as the browser keeps it: named texts that outlive the store (a reload).
struct Storage {
    // Maps a slot name to its text. "prefs" holds the live snapshot, and a copy kept aside sits at
    // "prefs." plus its suffix.
    std::map<std::string, std::string> values;
    bool refuse = false;  // storage full or switched off
    // Counts accepted snapshot writes only; refused writes and copies kept aside leave it alone.
    int writes = 0;
};

// Holds only a reference, so the Storage must outlive each store opened on it. Dropping the store
// while the Storage stays is how these tests play a page reload.
class MemorySlot : public SnapshotPrefStore::Slot {
  public:
    explicit MemorySlot(Storage& s) : s_(s) {}
    std::optional<std::string> read() override {
        auto it = s_.values.find("prefs");
        // No entry gives nullopt, which differs from an entry that holds an empty text.
        return it == s_.values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool write(const std::string& text) override {
        // A refusal returns before the map is touched, so the last good snapshot survives, as with
        // a browser that is out of room.
        if (s_.refuse) return false;
        ++s_.writes;
        s_.values["prefs"] = text;
        return true;
    }
    bool keepAside(const std::string& suffix, const std::string& text) override {
        // Works even while `refuse` is set, since the switch covers snapshot writes alone.
        s_.values["prefs." + suffix] = text;
        return true;
    }
    std::string describe() const override { return "test storage"; }

  private:
    Storage& s_;
};

// Each call builds a new store over the same storage, so a second call sees only what an earlier
// one got into the slot.
std::unique_ptr<SnapshotPrefStore> open(Storage& s) {
    return SnapshotPrefStore::open(std::make_unique<MemorySlot>(s));
}

// Compares floats by representation: with == the values -0.f and 0.f are equal, so a lost sign
// would pass unnoticed.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(SnapshotPrefStore, EveryKindAndEdgeValueReadsBackBitForBitAfterAReload) {
    // Values that a text format easily spoils: a negative zero, a fraction with no exact binary
    // form, the smallest denormal, the largest finite float, and infinities, for which JSON has no
    // number.
    const float floats[] = {1.f,
                            -0.f,
                            0.1f,
                            1e-45f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    Storage storage;
    {
        // The inner scope ends this store before the next one opens, so the values below can come
        // from the storage alone.
        auto store = open(storage);
        store->setInt("TotalCoins", std::numeric_limits<int32_t>::max());
        store->setInt("Low", std::numeric_limits<int32_t>::min());
        // The quote and the backslash must be escaped in the JSON key and unescaped on reading, or
        // the key is not found again.
        store->setInt("quote\"and\\slash", 7);
        for (size_t i = 0; i < std::size(floats); ++i)
            store->setFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(store->flush());
    }
    auto again = open(storage);
    EXPECT_EQ(again->getInt("TotalCoins"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(again->getInt("Low"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(again->getInt("quote\"and\\slash"), 7);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(bits(again->getFloat("f" + std::to_string(i))), bits(floats[i])) << "f" << i;
    // Kinds stay kinds: an int read as a float reads as absent.
    EXPECT_EQ(again->getFloat("TotalCoins"), 0.f);
}

TEST(SnapshotPrefStore, WritesReachTheSlotOnlyWhenFlushedAndOnlyWhenSomethingChanged) {
    Storage storage;
    auto store = open(storage);
    store->setInt("SoundOnOff", 1);
    EXPECT_EQ(storage.writes, 0);  // the frame's writes wait for the end of the frame
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(storage.writes, 1);
    // With nothing pending, flush reports success without calling the slot, so true means "nothing
    // is left unsaved" rather than "a write took place".
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(storage.writes, 1);  // a quiet frame writes nothing
    store->setInt("SoundOnOff", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(storage.writes, 1);  // the same value again is no change
}

TEST(SnapshotPrefStore, ARefusedWriteKeepsTheChangesAndTheNextFlushSavesThem) {
    Storage storage;
    auto store = open(storage);
    storage.refuse = true;
    store->setInt("LevelNumber", 4);
    EXPECT_FALSE(store->flush());
    // A failed flush must leave the store marked as changed; otherwise the flush after the
    // recovery would find nothing to do and the value would be lost.
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_EQ(store->getInt("LevelNumber"), 4);  // the game reads its own write all the same
    storage.refuse = false;
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(open(storage)->getInt("LevelNumber"), 4);
}

TEST(SnapshotPrefStore, AnUnreadableSnapshotIsKeptAsideAndTheGameStartsFresh) {
    // Each text fails as a whole: broken JSON, another format name, a section of the wrong type, a
    // missing section, and a top level that is no object. Damage inside a single entry is handled
    // differently, as the next test shows.
    const char* bad[] = {
        "{not json",
        R"({"format":"other","ints":{},"floats":{}})",
        R"({"format":"snapmire-prefs-1","ints":[],"floats":{}})",
        R"({"format":"snapmire-prefs-1","ints":{}})",
        R"([1, 2])",
    };
    for (const char* text : bad) {
        Storage storage;
        storage.values["prefs"] = text;
        Log::clear();
        auto store = open(storage);
        EXPECT_EQ(store->size(), 0u) << text;
        // An assertion that stops the test, because the suffix builds the name looked up next.
        ASSERT_FALSE(store->setAsideSuffix().empty()) << text;
        EXPECT_EQ(storage.values["prefs." + store->setAsideSuffix()], text);
        EXPECT_TRUE(Log::contains("could not be read")) << text;
        // The fresh store saves over the bad snapshot from its first write on.
        store->setInt("OnlyOnce", 1);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(open(storage)->getInt("OnlyOnce"), 1) << text;
    }
}

TEST(SnapshotPrefStore, ADamagedEntryIsLeftOutAloneAndTheRestOfTheSnapshotLoads) {
    struct Case {
        const char* sections;  // "ints" and "floats", each with the good entries beside the bad one
        const char* what;
    };
    // The numbers catch careless narrowing. 4294967296 is 2^32 and would wrap to 0,
    // 18446744073709551615 would turn into -1 as a signed number, and -2147483649 would wrap to
    // 2147483647. In the last case the integer TotalCoins wins and the float of that name is
    // dropped.
    const Case cases[] = {
        {R"("ints":{"TotalCoins":4200,"a":4294967296},"floats":{"MusicVolume":0.5})", "beyond 32 bits"},
        {R"("ints":{"TotalCoins":4200,"a":18446744073709551615},"floats":{"MusicVolume":0.5})",
         "the largest unsigned 64-bit number (not -1)"},
        {R"("ints":{"TotalCoins":4200,"a":-2147483649},"floats":{"MusicVolume":0.5})", "below 32 bits"},
        {R"("ints":{"TotalCoins":4200,"a":1.5},"floats":{"MusicVolume":0.5})", "a fraction as an integer"},
        {R"("ints":{"TotalCoins":4200,"a":"7"},"floats":{"MusicVolume":0.5})", "a text as an integer"},
        {R"("ints":{"TotalCoins":4200,"a\nb":1},"floats":{"MusicVolume":0.5})", "a key with a newline"},
        {R"("ints":{"TotalCoins":4200,"":1},"floats":{"MusicVolume":0.5})", "an empty key"},
        {R"("ints":{"TotalCoins":4200},"floats":{"MusicVolume":0.5,"b":"x"})", "a text as a float"},
        {R"("ints":{"TotalCoins":4200},"floats":{"MusicVolume":0.5,"b":1e300})", "beyond the float range"},
        {R"("ints":{"TotalCoins":4200},"floats":{"MusicVolume":0.5,"b\u0007":0.5})",
         "a float key with a control character"},
        {R"("ints":{"TotalCoins":4200},"floats":{"MusicVolume":0.5,"TotalCoins":2})", "a key of both kinds"},
    };
    for (const Case& c : cases) {
        Storage storage;
        const std::string text = std::string(R"({"format":"snapmire-prefs-1",)") + c.sections + "}";
        storage.values["prefs"] = text;
        Log::clear();
        auto store = open(storage);
        EXPECT_EQ(store->getInt("TotalCoins"), 4200) << c.what;
        EXPECT_EQ(store->getFloat("MusicVolume"), 0.5f) << c.what;
        // Just TotalCoins and MusicVolume remain; a third entry would mean that the damaged one
        // got in.
        EXPECT_EQ(store->size(), 2u) << c.what;
        // The suffix stays empty because the snapshot was still used; it names a copy only when
        // the store had to start fresh.
        EXPECT_TRUE(store->setAsideSuffix().empty()) << c.what;
        EXPECT_TRUE(Log::contains("1 damaged entry")) << c.what;
        // The snapshot as it was stays in the storage beside the store.
        bool keptAside = false;
        // The rest of the name is not fixed, so the search goes by prefix (rfind from position 0)
        // and by the unchanged text.
        for (const auto& [name, value] : storage.values)
            keptAside = keptAside || (name.rfind("prefs.damaged-", 0) == 0 && value == text);
        EXPECT_TRUE(keptAside) << c.what;
    }
}

TEST(SnapshotPrefStore, ARefusedWriteTellsThePlayerUntilAWriteGoesThroughAgain) {
    Storage storage;
    auto store = open(storage);
    EXPECT_EQ(store->notice(), "");
    storage.refuse = true;
    store->setInt("TotalCoins", 10);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->notice().rfind("Progress cannot be saved: test storage", 0), 0u) << store->notice();
    // The serial lets a caller tell a new notice from one already shown: it is 1 after the first
    // failure and stays there while the failure lasts.
    EXPECT_EQ(store->noticeSerial(), 1u);
    EXPECT_FALSE(store->flush());  // still failing: the same notice
    EXPECT_EQ(store->noticeSerial(), 1u);
    storage.refuse = false;
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->notice(), "");
    // Failing again after it had recovered tells the player again.
    storage.refuse = true;
    // A different value is needed here, since a flush with no change would succeed without
    // reaching the refusing slot.
    store->setInt("TotalCoins", 11);
    EXPECT_FALSE(store->flush());
    // One step for each spell of failure: the recovery cleared the text without raising the
    // serial.
    EXPECT_EQ(store->noticeSerial(), 2u);
}

}  // namespace
}  // namespace engine
