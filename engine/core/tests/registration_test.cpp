// Registering once: process-wide statics go back to their initial values on every reset, and an
// operation table registers each row under "Type.operation", inherited members included.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"
#include "engine/core/process_reset.h"

using namespace engine;

namespace {

struct Keeper : Component {
    static Ref<Keeper> latest;
    static bool flag;
    static int count;
    int calls = 0;
    void tick() { ++calls; }
};
struct FastKeeper : Keeper {
    void sprint() { calls += 10; }
};
Ref<Keeper> Keeper::latest;
bool Keeper::flag = false;
int Keeper::count = 3;
SNAPMIRE_RESET_WITH_PROCESS(Keeper::latest, Keeper::flag, Keeper::count);

int resets = 0;
SNAPMIRE_ON_PROCESS_RESET([] { ++resets; });

// A function-local static registers on the first call only, however often the function runs.
std::string& label() {
    static std::string text = "start";
    SNAPMIRE_RESET_WITH_PROCESS(text);
    return text;
}

}  // namespace

TEST(RegistrationTest, StaticsGoBackToTheirInitialValuesOnEveryReset) {
    Engine engine;
    Keeper& k = engine.world().create("k").add<Keeper>();
    for (int round = 0; round < 2; ++round) {
        Keeper::latest = &k;
        Keeper::flag = true;
        Keeper::count = 7;
        label() = "changed";
        label() += "!";
        const int before = resets;
        resetProcessState();
        EXPECT_EQ(Keeper::latest.get(), nullptr);
        EXPECT_FALSE(Keeper::flag);
        EXPECT_EQ(Keeper::count, 3);
        EXPECT_EQ(label(), "start");
        EXPECT_EQ(resets, before + 1);
    }
}

TEST(RegistrationTest, ATableRegistersEveryRowUnderItsTypeName) {
    constexpr OperationRow<FastKeeper> kFastKeeper[] = {
        {"tick", &FastKeeper::tick},  // inherited from Keeper
        {"sprint", &FastKeeper::sprint},
    };
    OperationRegistry::add("FastKeeper", kFastKeeper);
    Engine engine;
    FastKeeper& k = engine.world().create("k").add<FastKeeper>();
    const Operation* tick = OperationRegistry::find("FastKeeper.tick");
    const Operation* sprint = OperationRegistry::find("FastKeeper.sprint");
    ASSERT_TRUE(tick && sprint);
    EXPECT_EQ(tick->type, "FastKeeper");
    EXPECT_EQ(sprint->fullName, "FastKeeper.sprint");
    OperationRegistry::call(*tick, k);
    OperationRegistry::call(*sprint, k);
    EXPECT_EQ(k.calls, 11);
    EXPECT_EQ(OperationRegistry::find(k, "sprint"), sprint);
    EXPECT_EQ(OperationRegistry::find("FastKeeper.sprnt"), nullptr);

    // Delayed calls go through the same entries; cancelling one leaves the other.
    k.invoke("tick", 0.f);
    k.invoke("sprint", 0.f);
    k.cancelInvoke("sprint");
    EXPECT_TRUE(k.isInvoking("tick"));
    EXPECT_FALSE(k.isInvoking("sprint"));
    engine.frame(1.f / 60.f);
    EXPECT_EQ(k.calls, 12);
}
