// The world checksum: the same in every engine that ran the same frames, whatever handle slots the
// process gave out before, and each kind of state shows in its own entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"
#include "engine/core/random.h"
#include "engine/core/state_hash.h"
#include "engine/core/testing/run_frames.h"
#include "engine/core/world_checksum.h"

using namespace engine;

namespace {

// Checks that the world checksum depends on the state of a world and not on the handles its
// objects got, and that a change shows only in the entry it belongs to. build makes the same small
// scene each time and runs three frames, entriesOf collects the entries, and differing names those
// that changed between two collections. Counter gives the scene a component with state of its own.
// SetUp resets the process state before each test, so that earlier tests leave nothing behind.
struct Counter : Component {
    int count = 0;
    void update() override { ++count; }
    void tick() {}
    void checksum(StateHash& hash) const override { hash.add(static_cast<int32_t>(count)); }
};

// A small scene: a root with two children, one of them counting frames.
void build(Engine& engine) {
    // createObject is not told which engine to use, so the tests build with only one engine alive.
    Object* root = createObject("Root");
    createObject("Left", root)->transform().setLocalPosition({1.f, 0.f, 0.f});
    createObject("Right", root)->add<Counter>();
    // Brings count to 3, so the checksum covers state that has moved on from its initial value.
    engine::testing::runFrames(engine, 3);
}

std::vector<ObjectHash> entriesOf(Engine& engine) {
    WorldChecksum checksum;
    std::vector<ObjectHash> out;
    checksum.collect(engine, out);
    return out;
}

// The serials of the entries that differ between two lists of the same objects.
std::vector<uint64_t> differing(const std::vector<ObjectHash>& a, const std::vector<ObjectHash>& b) {
    std::vector<uint64_t> out;
    // Entries are paired by position, so both lists need the same order; entries beyond the
    // shorter list are not reported.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out.push_back(a[i].serial);
    return out;
}

class WorldChecksumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        OperationRegistry::add<Counter>("Counter", {{"tick", &Counter::tick}});
    }
};

TEST_F(WorldChecksumTest, TwoEnginesThatRanTheSameFramesAgreeThoughTheirHandlesDiffer) {
    std::vector<ObjectHash> first;
    HandleId firstRoot;
    // The random generator has an entry of its own, so it is seeded alike before each engine;
    // otherwise that entry could differ.
    Random::seed(0);
    {
        Engine engine;
        build(engine);
        first = entriesOf(engine);
        // Keeps the id by value, as the object goes away with this engine at the end of the block.
        firstRoot = engine.world().findPath("/Root")->id();
    }
    Random::seed(0);
    {
        Engine scratch;  // takes handle slots of the process that the next engine cannot reuse as they were
        for (int i = 0; i < 5; ++i)
            createObject("Scratch");
        destroy(scratch.world().roots()[2]);
        // The destroy waits for the end of a frame, so one has to run for the slot to be given
        // back.
        engine::testing::runFrames(scratch, 1);
    }
    Random::seed(0);
    Engine fresh;
    build(fresh);
    // If the handles happened to be equal, the comparison below would not show that they are left
    // out of the checksum.
    ASSERT_FALSE(fresh.world().findPath("/Root")->id() == firstRoot);
    EXPECT_EQ(entriesOf(fresh), first);
}

TEST_F(WorldChecksumTest, EachKindOfStateShowsInItsOwnEntry) {
    Engine engine;
    build(engine);
    const std::vector<ObjectHash> before = entriesOf(engine);
    Object* left = engine.world().findPath("/Root/Left");
    Object* right = engine.world().findPath("/Root/Right");
    const uint64_t leftSerial = left->serial(), rightSerial = right->serial();
    // One change, and the serials of exactly those entries it may alter. An empty undo marks a
    // change that stays in place for the cases after it.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        std::vector<uint64_t> entries;
    };
    Vec3 leftAt = left->transform().localPosition();
    const Case cases[] = {
        {"a moved object",
         [&] {
             // Moves z by only a millionth, to show that even so small a difference reaches the
             // entry.
             left->transform().setLocalPosition({1.f, 0.f, 1e-6f});
         },
         [&] { left->transform().setLocalPosition(leftAt); },
         {leftSerial}},
        {"an inactive object", [&] { left->setActive(false); }, [&] { left->setActive(true); }, {leftSerial}},
        {"a retagged object",
         [&] { right->setTag("Player"); },
         [&] { right->setTag("Untagged"); },
         {rightSerial}},
        {"a component's own state",
         [&] { ++right->get<Counter>()->count; },
         [&] { --right->get<Counter>()->count; },
         {rightSerial}},
        {"a disabled component",
         [&] { right->get<Counter>()->setEnabled(false); },
         [&] { right->get<Counter>()->setEnabled(true); },
         {rightSerial}},
        {"a pending timer",
         [&] { right->get<Counter>()->invoke("tick", 5.f); },
         nullptr,
         {WorldChecksum::kTimersEntry}},
        {"a drawn random number", [&] { Random::next(); }, nullptr, {WorldChecksum::kRandomEntry}},
        {"the time scale",
         [&] { Time::setTimeScale(0.5f); },
         [&] { Time::setTimeScale(1.f); },
         {WorldChecksum::kClockEntry}},
    };
    std::vector<ObjectHash> base = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::vector<ObjectHash> after = entriesOf(engine);
        // Compares the full list, so a change that also spilled into another entry, such as the
        // parent's, fails as well.
        EXPECT_EQ(differing(base, after), c.entries);
        EXPECT_NE(WorldChecksum::combine(after), WorldChecksum::combine(base));
        if (c.undo) {
            c.undo();
            // Undoing must bring back every entry exactly, so the next case starts from the same
            // base.
            EXPECT_EQ(entriesOf(engine), base);
        } else {
            // The pending timer and the drawn number remain, so they become part of the base and
            // do not show up again as differences in later cases.
            base = after;
        }
    }
}

}  // namespace
