// The table of creature kinds: the level files' schema names the kinds it holds, every land victim is
// one the crocodile knows how to eat, and every Water kind builds with its tag, animator, marker and
// behaviour, the ones swallowed on contact listed with how the crocodile holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/scenes/creature_kinds.h"
#include "content/scenes/water_creatures.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/prefs/prefs.h"
#include "game/levels/land/thirdpe.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"

namespace {

namespace kinds = content::kinds;

}  // namespace

// Comparing sets checks both directions: a kind added to the table alone or to the schema alone
// fails, and the failure prints both sets. Order does not matter, and a name used in both habitats
// counts once.
TEST(CreatureKinds, TheLevelSchemaNamesEveryKindAndNoOther) {
    std::ifstream in(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data/levels/levels.schema.json");
    const nlohmann::json schema = nlohmann::json::parse(in);
    std::set<std::string> inSchema;
    for (const auto& name : schema["$defs"]["kind"]["enum"])
        inSchema.insert(name.get<std::string>());
    std::set<std::string> inTable;
    for (kinds::Habitat h : {kinds::Habitat::Water, kinds::Habitat::Land})
        for (const std::string& name : kinds::names(h))
            inTable.insert(name);
    EXPECT_EQ(inSchema, inTable);
}

TEST(CreatureKinds, EveryLandVictimIsEatenIntoACarcassAndEveryPredatorHunts) {
    // Distinct indexes only, so victims that share a carcass count once towards the total at the
    // end.
    std::set<int> carcasses;
    for (const kinds::Kind& k : kinds::all()) {
        if (k.habitat != kinds::Habitat::Land) continue;
        SCOPED_TRACE(std::string(k.name));
        // These two must be ASSERTs because the lines below dereference `k.land`; a null ends the
        // whole test, not just this kind.
        ASSERT_NE(k.land, nullptr);
        ASSERT_NE(k.land->controller, nullptr);
        // Compares addresses, not names: the lookup must return this very entry, so two Land kinds
        // with the same name would make one of them fail.
        EXPECT_EQ(kinds::find(kinds::Habitat::Land, k.name), &k);
        if (k.predator) {
            EXPECT_NE(k.land->hunter, nullptr);
            // -1 means no carcass belongs to the tag. The `continue` then keeps predators out of
            // the carcass count.
            EXPECT_EQ(game::thirdpe::carcassIndex(k.tagFor()), -1);
            continue;
        }
        // A civilian's tag depends on its look, so looks 1 to `kCivilianLooks` are each checked;
        // another body runs the loop once, with look 1.
        const bool civilian = k.land->body == kinds::LandBuild::Body::Civilian;
        for (int look = 1; look <= (civilian ? kinds::kCivilianLooks : 1); ++look) {
            const int carcass = game::thirdpe::carcassIndex(k.tagFor(look));
            EXPECT_GE(carcass, 0) << k.tagFor(look) << " would never be eaten";
            carcasses.insert(carcass);
            EXPECT_EQ(kinds::byTag(kinds::Habitat::Land, k.tagFor(look)), &k);
        }
    }
    // All twelve carcasses the crocodile carries show a victim.
    EXPECT_EQ(carcasses.size(), 12u);
}

TEST(CreatureKinds, EveryWaterKindBuildsWithItsTagAnimatorMarkerAndBehaviour) {
    engine::resetProcessState();
    engine::Prefs::use(nullptr);
    engine::Engine engine;
    // The builder gives each Water kind its own group under Level, named after the kind, which is
    // how the checks below find it by path.
    engine.scenes().add("Kinds", [] {
        engine::Object* level = engine::createObject("Level");
        content::water::Context context;
        for (const kinds::Kind& k : kinds::all()) {
            if (k.habitat != kinds::Habitat::Water) continue;
            content::water::Creature c;
            c.kind = &k;
            c.path = {{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
            // A kind outside the roster is built from the fish prefab, so a new one that is not
            // this fish would fail the tag check below.
            if (k.water->roster)
                content::water::buildCreature(c, *engine::createObject(std::string(k.name), level), context);
            else
                engine::instantiate(content::water::fishPrefab(1, 3.f, 8.f), {}, engine::identityQuat(),
                                    engine::createObject(std::string(k.name), level));
        }
    });
    engine.startWith("Kinds");
    // The first frame lets the objects' starts run before anything is inspected.
    engine.frame(1.f / 60.f);

    const std::vector<game::PreyHold> holds = kinds::preyHolds();
    for (const kinds::Kind& k : kinds::all()) {
        if (k.habitat != kinds::Habitat::Water) continue;
        SCOPED_TRACE(std::string(k.name));
        engine::Object* group = engine.world().findPath("/Level/" + std::string(k.name));
        ASSERT_NE(group, nullptr);
        engine::Object* creature = nullptr;
        // The group may hold other children, so the tag picks out the creature.
        for (engine::Object* o : group->children())
            if (o->compareTag(k.tag)) creature = o;
        ASSERT_NE(creature, nullptr) << "no creature tagged " << k.tag;
        EXPECT_EQ(kinds::byTag(kinds::Habitat::Water, creature->tag()), &k);
        // The animator may sit on a child, while the marker and the behaviour must be on the
        // tagged object itself.
        EXPECT_NE(creature->getInChildren<engine::Animator>(true), nullptr);
        EXPECT_NE(creature->get<engine::MinimapMarker>(), nullptr);
        // Together these two lines demand exactly one behaviour: a predator must not also be prey,
        // nor the reverse.
        EXPECT_EQ(creature->get<game::WaterPredator>() != nullptr, k.predator);
        EXPECT_EQ(creature->get<game::WaterPrey>() != nullptr, !k.predator);
        const bool held =
            std::any_of(holds.begin(), holds.end(), [&](const game::PreyHold& h) { return h.tag == k.tag; });
        // Checked both ways: a kind with a hold must be listed under its tag, and one without must
        // be absent.
        EXPECT_EQ(held, k.hold.has_value());
    }
    engine::Prefs::use(nullptr);
}
