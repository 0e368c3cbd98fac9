// The Water hunt: the swimming crocodile's meals, hazards and attack window, the prey roster's
// waves, counters and win, the fleeing prey and the predators' bites.
#include <gtest/gtest.h>

#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/species_managers.h"
#include "game/levels/water/tests/hunt_fixture.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"

using namespace hunt;

namespace {

// A fish far away from the crocodile on a path of its own.
Prefab fishPrefab() {
    // The "Fish" tag is what spawned() and the tests below use to pick fish out of the manager's
    // children.
    return {"Fish", [](Object& root) {
                root.setTag("Fish");
                root.add<SphereCollider>(0.5f).isTrigger = true;
                root.add<PathFollower>();
                root.add<MinimapMarker>();
                root.add<game::FishAI>();
            }};
}

// Plain pointers into the scene that the latest start() built. A test that starts a second level
// has to fill them again inside its new extra.
struct Roster {
    game::FishManager* fish = nullptr;
    Text* remaining = nullptr;
    Text* total = nullptr;
};

// A FishManager with one template and five paths far from the crocodile.
Roster roster(Object* level, int toEat, int toSpawn, float delay) {
    // toEat is the number of meals asked for and toSpawn the number of fish to bring out. The two
    // are independent, so a test can leave more fish than the counter needs.
    Roster r;
    Object* o = createObject("FishManager", level);
    r.fish = &o->add<game::FishManager>();
    r.fish->NumberOfFishesToEat = toEat;
    r.fish->NumberOfFishes_ = toSpawn;
    r.fish->DelayTime_NextWave = delay;
    r.fish->Fishes_.push_back({fishPrefab(), {200.f, 0.f, 200.f}, Quat(1.f, 0.f, 0.f, 0.f)});
    // The five paths start 10 units apart, from x = 200 to x = 240. Their names, Path0 to Path4,
    // later tell which path a fish was given.
    for (int i = 0; i < 5; ++i) {
        Object* p = createObject("Path" + std::to_string(i), level);
        p->transform().setPosition({200.f + 10.f * i, 0.f, 200.f});
        r.fish->Paths_.push_back(&p->add<WaypointPath>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 20}}));
    }
    r.remaining = &createObject("Remaining", level)->add<Text>();
    r.total = &createObject("Total", level)->add<Text>();
    r.fish->RemainingFishes_ = r.remaining;
    r.fish->TotalFishes_ = r.total;
    return r;
}

// Only active children count, so a fish that sits inactive under its manager is not taken for a
// spawned one.
int spawned(const game::FishManager& m) {
    int n = 0;
    for (Object* c : m.object().children())
        if (c->compareTag("Fish") && c->activeInHierarchy()) ++n;
    return n;
}

// A prey of `tag` with behaviour B placed under `parent` at `position`.
template <class B>
B& prey(Object* parent, const char* tag, Vec3 position) {
    // The tag serves as the object's name as well, which is why a test can find the frog at
    // "/Level/Frogs/Frog".
    Object* o = createObject(tag, parent);
    o->setTag(tag);
    o->transform().setPosition(position);
    o->add<SphereCollider>(0.5f).isTrigger = true;
    o->add<PathFollower>();
    return o->add<B>();
}

}  // namespace

// ---- The roster.

TEST_F(HuntTest, WavesFollowTheirDelayUntilEveryFishIsSpawned) {
    struct Case {
        int toSpawn;
        float delay;
        // Expected number of active fish right after the start and just past 10, 20 and 40
        // seconds.
        int atStart, at10, at20, at40;
    };
    const Case cases[] = {
        {4, 10.f, 5, 5, 5, 5},      // the default: five at start and never a wave
        {12, 10.f, 5, 10, 12, 12},  // waves of 5 at 10 s and 2 at 20 s, then none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toSpawn);
        game::FishManager* m = nullptr;
        // m stays null until start() has run this lambda, so nothing may read it earlier. The
        // captured case is still alive then, because start() is called in the same pass of the
        // loop.
        extra = [&] { m = roster(createObject("Level"), 3, c.toSpawn, c.delay).fish; };
        start();
        EXPECT_EQ(spawned(*m), c.atStart);
        // At 9.9 s the first wave is still a moment away, so the number must not have moved.
        run(9.9);
        EXPECT_EQ(spawned(*m), c.atStart);
        // The clock now reads 10.1 s. The later steps bring it to 20.1 s and 40.1 s, each just
        // past a possible wave.
        run(0.2);
        EXPECT_EQ(spawned(*m), c.at10);
        run(10.);
        EXPECT_EQ(spawned(*m), c.at20);
        run(20.);
        EXPECT_EQ(spawned(*m), c.at40);
        // count_ has to agree with the fish seen in the scene, and no fish may be left waiting in
        // the pool.
        EXPECT_EQ(m->count_, c.at40);
        EXPECT_EQ(m->pooled(), 0u);
    }
}

// Five fish at the start take Path1 to Path4 and then wrap round to Path0. The two fish of the
// wave carry on with Path1 and Path2 instead of starting the turn afresh.
TEST_F(HuntTest, SpawnedFishTakeThePathsInTurnStartingWithPathOne) {
    game::FishManager* m = nullptr;
    extra = [&] { m = roster(createObject("Level"), 3, 7, 1.f).fish; };
    start();
    // With a delay of 1 s, 1.1 s lets exactly one wave through: 5 + 2 = 7 fish.
    run(1.1);
    std::vector<std::string> paths;
    // The comparison relies on the children standing in the order in which they were spawned.
    for (Object* c : m->object().children())
        if (c->compareTag("Fish")) paths.push_back(c->get<PathFollower>()->currentPath()->object().name());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Path1", "Path2", "Path3", "Path4", "Path0", "Path1", "Path2"}));
}

TEST_F(HuntTest, FoldedSpeciesRaiseTheFishBarAndLevel14ShowsItsOwnCounter) {
    // Level 5: four fish and two whales make a bar of 6.
    Roster r;
    extra = [&] {
        Object* level = createObject("Level");
        r = roster(level, 4, 4, 10.f);
        auto& whales = createObject("Whales", level)->add<game::WhaleManager>();
        whales.NumberofWhalesToEat = 2;
        whales.Fish_ = r.fish;
    };
    start(5);
    // The whale manager adds its 2 to the roster's 4, while MineTotalFishes_ keeps counting the
    // fish alone.
    EXPECT_EQ(r.fish->NumberOfFishesToEat, 6);
    EXPECT_EQ(r.fish->MineTotalFishes_, 4);
    EXPECT_EQ(r.remaining->text, "6");
    EXPECT_EQ(r.total->text, "/6");

    // Level 14: the bar shows Level9Fishes_ and the species managers leave its total alone.
    extra = [&] {
        Object* level = createObject("Level");
        r = roster(level, 4, 4, 10.f);
        // The 2 differs from both the 4 fish and the 3 frogs, so the text shows which number it
        // came from. A folded total would have read 4 + 3 = 7.
        r.fish->Level9Fishes_ = 2;
        auto& frogs = createObject("Frogs", level)->add<game::FrogManager>();
        frogs.NumberofFrogsToEat = 3;
        frogs.Fish_ = r.fish;
    };
    start(14);
    EXPECT_EQ(r.remaining->text, "2");
    EXPECT_EQ(r.total->text, "/2");
}

// Sets the counters by hand instead of feeding the crocodile, so that each combination of fish and
// divers can be held for a while and the reported wins counted.
TEST_F(HuntTest, TheWinIsReportedOnceAndOnlyAtExactlyZero) {
    Roster r;
    game::DiverManager* divers = nullptr;
    extra = [&] {
        Object* level = createObject("Level");
        r = roster(level, 1, 4, 10.f);
        divers = &createObject("Divers", level)->add<game::DiverManager>();
        divers->NumberofDiversToEat = 1;
        // The roster needs both links here: dm for the number of divers still to eat and gp as the
        // receiver of the win.
        r.fish->dm = divers;
        r.fish->gp = result;
    };
    start(2);
    r.fish->NumberOfFishesToEat = 0;
    run(0.5);
    EXPECT_EQ(result->wins, 0);  // level 2 asks for the diver too
    divers->NumberofDiversToEat = -1;
    run(0.5);
    EXPECT_EQ(result->wins, 0);  // below 0 never wins
    divers->NumberofDiversToEat = 0;
    // Two seconds give the roster many frames in which both counters stand at 0, so a win reported
    // on each of them would show up as more than 1.
    run(2.);
    EXPECT_EQ(result->wins, 1);
    EXPECT_TRUE(r.fish->winkro);
}

// ---- Meals.

TEST_F(HuntTest, ACountedFishLowersTheCounterAndOneTooManyHeals) {
    // One fish is asked for but five are out, which leaves fish to eat after the counter has
    // reached 0.
    Roster r;
    extra = [&] { r = roster(createObject("Level"), 1, 4, 10.f); };
    start(1);
    // Half health leaves room in both directions: a meal that heals and a meal that does not can
    // be told apart.
    director->bar.get()->setValue(0.5f);
    Object* first = nullptr;
    // The loop keeps the last active fish it meets. Which one it is does not matter.
    for (Object* c : r.fish->object().children())
        if (c->compareTag("Fish") && c->activeInHierarchy()) first = c;
    ASSERT_NE(first, nullptr);
    // With its follower still running, the fish would be carried off along its path instead of
    // staying on the crocodile.
    first->get<PathFollower>()->setEnabled(false);
    first->transform().setPosition(player->transform().position());
    run(0.1);
    EXPECT_TRUE(croc->Eating);
    EXPECT_EQ(r.fish->NumberOfFishesToEat, 0);
    EXPECT_EQ(r.fish->MineTotalFishes_, 0);
    EXPECT_EQ(coins(), 30);
    EXPECT_EQ(Prefs::getInt(keys::kTempReward), 30);
    // A fish that counts pays coins but gives no health, so the bar stays at 0.5.
    EXPECT_FLOAT_EQ(health(), 0.5f);
    // The eaten fish now hangs from the mouth and has lost its FishAI. It is no longer a child of
    // the manager, so the next search cannot find it again.
    EXPECT_EQ(first->parent(), croc->Mouth_.get());
    EXPECT_EQ(first->get<game::FishAI>(), nullptr);

    // The counter is 0 now: the next fish is food and only refills health.
    Object* second = nullptr;
    for (Object* c : r.fish->object().children())
        if (c->compareTag("Fish") && c->activeInHierarchy()) second = c;
    ASSERT_NE(second, nullptr);
    // Reaching 0 changes the fish that are still swimming: they become NotEatable and lose their
    // mark on the minimap.
    EXPECT_EQ(second->get<game::FishAI>()->Life_, game::LifeType::NotEatable);
    EXPECT_FALSE(second->get<MinimapMarker>()->enabled());
    second->get<PathFollower>()->setEnabled(false);
    second->transform().setPosition(player->transform().position());
    run(0.1);
    // The counter must stop at 0 and not go on to -1, since a win is reported only at exactly 0.
    // The coins still come, 30 + 30 = 60, and health rises from 0.5 to 0.6.
    EXPECT_EQ(r.fish->NumberOfFishesToEat, 0);
    EXPECT_EQ(coins(), 60);
    EXPECT_NEAR(health(), 0.6f, 1e-5f);

    // The meal ends 3.1 s after the first contact; the prey goes 3 s after its own.
    run(3.f);
    EXPECT_FALSE(croc->Eating);
}

// On level 14 a meal takes 1 from Level9Fishes_, 2 to 1, and the text follows it. The two ordinary
// counters both keep their 2.
TEST_F(HuntTest, Level14FishLowerOnlyItsOwnCounter) {
    Roster r;
    extra = [&] {
        r = roster(createObject("Level"), 2, 4, 10.f);
        r.fish->Level9Fishes_ = 2;
    };
    start(14);
    Object* fish = nullptr;
    for (Object* c : r.fish->object().children())
        if (c->compareTag("Fish") && c->activeInHierarchy()) fish = c;
    fish->get<PathFollower>()->setEnabled(false);
    fish->transform().setPosition(player->transform().position());
    run(0.1);
    EXPECT_EQ(r.fish->Level9Fishes_, 1);
    EXPECT_EQ(r.fish->MineTotalFishes_, 2);
    EXPECT_EQ(r.fish->NumberOfFishesToEat, 2);
    EXPECT_EQ(r.remaining->text, "1");
}

TEST_F(HuntTest, EachSpeciesIsCountedByItsOwnManager) {
    game::FishManager* fish = nullptr;
    game::FrogManager* frogs = nullptr;
    game::TurtleManager* turtles = nullptr;
    game::JellyManager* jelly = nullptr;
    game::DiverManager* divers = nullptr;
    extra = [&] {
        Object* level = createObject("Level");
        // The roster asks for no fish of its own, so its whole total comes from the folded
        // species.
        fish = roster(level, 0, 4, 10.f).fish;
        frogs = &createObject("Frogs", level)->add<game::FrogManager>();
        turtles = &createObject("Turtles", level)->add<game::TurtleManager>();
        jelly = &createObject("Jelly", level)->add<game::JellyManager>();
        divers = &createObject("Divers", level)->add<game::DiverManager>();
        // Only frogs, turtles and jellyfish are linked to the roster. The divers keep a counter
        // apart from it.
        for (game::FoldedSpeciesManager* m :
             std::initializer_list<game::FoldedSpeciesManager*>{frogs, turtles, jelly})
            m->Fish_ = fish;
        frogs->NumberofFrogsToEat = turtles->NumberofTurtlesToEat = jelly->NumberofJellyFishesToEat = 1;
        divers->NumberofDiversToEat = 1;
        // Each prey waits at a height of its own, from 50 to 80 units up, so that none touches the
        // crocodile before its turn.
        prey<game::FrogAI>(&frogs->object(), "Frog", {0.f, 50.f, 0.f});
        prey<game::TurtleAI>(&turtles->object(), "Turtle", {0.f, 60.f, 0.f});
        prey<game::JellyFishAI>(&jelly->object(), "JellyFish", {0.f, 70.f, 0.f});
        prey<game::DiverAI>(&divers->object(), "Diver", {0.f, 80.f, 0.f});
    };
    start(9);
    // 0 fish + 1 frog + 1 turtle + 1 jellyfish = 3. The diver is not in the sum.
    EXPECT_EQ(fish->NumberOfFishesToEat, 3);
    for (const char* path :
         {"/Level/Frogs/Frog", "/Level/Turtles/Turtle", "/Level/Jelly/JellyFish", "/Level/Divers/Diver"}) {
        SCOPED_TRACE(path);
        Object* o = engine.world().findPath(path);
        o->get<PathFollower>()->setEnabled(false);
        o->transform().setPosition(player->transform().position());
        // All four contacts fall within 0.2 s, long before the first meal is over, so prey must
        // also be counted while the crocodile is already eating.
        run(0.05);
        // A diver is held at ManSpot, the other three at Mouth.
        EXPECT_EQ(o->parent()->name(), std::string(o->compareTag("Diver") ? "ManSpot" : "Mouth"));
    }
    EXPECT_EQ(frogs->NumberofFrogsToEat, 0);
    EXPECT_EQ(turtles->NumberofTurtlesToEat, 0);
    EXPECT_EQ(jelly->NumberofJellyFishesToEat, 0);
    EXPECT_EQ(divers->NumberofDiversToEat, 0);
    // The three folded meals bring 3 down to 0. Had the diver lowered this counter too, it would
    // read -1.
    EXPECT_EQ(fish->NumberOfFishesToEat, 0);
    EXPECT_EQ(coins(), 120);
}

// ---- Hazards.

TEST_F(HuntTest, AGlassCageHurtsOnEachFreshContactAndNetsShowOnlyWhileTouched) {
    Object* cage = nullptr;
    MeshRenderer* net = nullptr;
    extra = [&] {
        cage = createObject("GlassCage (1)");
        cage->setTag("GlassCage");
        cage->transform().setPosition({0.f, 0.f, 20.f});
        // The cage is a solid collider while the net further down is a trigger, so the test covers
        // both kinds of contact.
        cage->add<BoxCollider>(Vec3(4.f));
        Object* n = createObject("Side1 (1)");
        n->setTag("Net");
        n->transform().setPosition({0.f, 0.f, -20.f});
        n->add<BoxCollider>(Vec3(4.f)).isTrigger = true;
        // The mesh sits on a child of the tagged object and starts hidden, so a visible net can
        // only come from the touch.
        net = &createObject("Mesh", n)->add<MeshRenderer>(meshes::box(), nullptr);
        net->setEnabled(false);
    };
    start();
    for (int contact = 1; contact <= 2; ++contact) {
        // At z = 18.5 the crocodile reaches into the cage centred on z = 20. Going back to the
        // origin ends the contact, and only then does the next one hurt again: 0.8 after the
        // first, 0.6 after the second.
        player->transform().setPosition({0.f, 0.f, 18.5f});
        run(0.1);
        player->transform().setPosition({0.f, 0.f, 0.f});
        run(0.1);
        EXPECT_NEAR(health(), 1.f - 0.2f * contact, 1e-5f);
    }
    EXPECT_FALSE(net->enabled());
    player->transform().setPosition({0.f, 0.f, -20.f});
    run(0.1);
    EXPECT_TRUE(net->enabled());
    player->transform().setPosition({0.f, 0.f, 0.f});
    run(0.1);
    EXPECT_FALSE(net->enabled());
}

// ---- Steering.

TEST_F(HuntTest, SteeringFollowsTheAxesAndTheHeldButtons) {
    start();
    croc->Speed_ = 5.f;
    // A joystick just short of full deflection yaws without a turning animation.
    input.setScriptAxis("Horizontal", 0.99f);
    run(1.);
    // One second at 0.99 turns by about 99 degrees, which makes 100 degrees a second at full
    // deflection.
    EXPECT_NEAR(player->transform().eulerAngles().y, 99.f, 1.f);
    EXPECT_FALSE(croc->LeftBool_);
    input.setScriptAxis("Horizontal", 1.f);
    run(0.1);
    EXPECT_TRUE(croc->LeftBool_);
    input.setScriptAxis("Horizontal", 0.f);
    // Pulled back: no joystick speed, the cruise remains.
    input.setScriptAxis("Vertical", -1.f);
    run(0.1);
    // Only the cruise of 5 is left. The tolerance of 0.6 takes up what remains of other motion.
    EXPECT_NEAR(glm::length(player->get<Rigidbody>()->velocity()), 5.f, 0.6f);
    input.setScriptAxis("Vertical", 0.f);
    // Up and Down held together neither climb nor pitch.
    croc->Up();
    croc->Up_ = croc->Down_ = true;
    const float y = player->transform().position().y;
    const float pitch = player->transform().eulerAngles().x;
    // A single frame is enough here, because any pitch from the two held buttons would already
    // change the angle.
    frame();
    EXPECT_FLOAT_EQ(player->transform().eulerAngles().x, pitch);
    // Letting go of Down_ leaves Up_ held alone, and from here the crocodile climbs.
    croc->Down_ = false;
    run(2.);
    EXPECT_GT(player->transform().position().y, y + 1.f);
    // Euler angles read from 0 to 360, so 40 degrees nose up shows as 360 - 40 = 320.
    EXPECT_NEAR(player->transform().eulerAngles().x, 320.f, 0.5f);  // held at 40 degrees nose up
}

TEST_F(HuntTest, TheCruiseRunsBeforePlayAndAfterAWinAndStopsOnlyForALossOrAMeal) {
    start();
    director->live = false;  // before play: the instruction panel is up
    croc->Speed_ = 5.f;
    Rigidbody* body = player->get<Rigidbody>();
    const float z = player->transform().position().z;
    run(1.);
    EXPECT_NEAR(glm::length(body->velocity()), 5.f, 0.01f);
    // At speed 5 one second covers about 5 units; asking for more than 4 leaves room for the first
    // frames.
    EXPECT_GT(player->transform().position().z, z + 4.f);  // forward is +z

    // Eating stops the push: the body keeps what physics leaves it.
    body->setVelocity({0.f, 0.f, 0.f});
    croc->Eating = true;
    run(0.5);
    EXPECT_FLOAT_EQ(glm::length(body->velocity()), 0.f);
    // The boost pushes even while eating, and after a loss.
    croc->speed_up();
    run(0.1);
    EXPECT_GE(glm::length(body->velocity()), 25.f);  // the boost's cruise, and what the joystick adds
    // The boost has to end before the loss is tested, because it would keep pushing after a loss
    // as well.
    croc->speed_down();
    croc->Eating = false;
    result->LevelFail_ = true;
    body->setVelocity({0.f, 0.f, 0.f});
    run(0.5);
    EXPECT_FLOAT_EQ(glm::length(body->velocity()), 0.f);
}

TEST_F(HuntTest, ABloodCloudReturnsToItsPoolInactiveThreeSecondsAfterItShows) {
    extra = [this] { croc->Blood_ = {"Blood", [](Object& root) { root.add<ParticleBurst>(); }}; };
    start();
    croc->MakeBloodGeneral();
    Object* first = nullptr;
    for (Object* c : croc->Mouth_.get()->children())
        if (c->name() == "Blood") first = c;
    ASSERT_NE(first, nullptr);
    // Quarter-second frames land on the 3 s mark exactly.
    for (int i = 0; i < 11; ++i)
        frame(0.25f);
    EXPECT_TRUE(first->activeSelf()) << "at 2.75 s";
    frame(0.25f);
    EXPECT_FALSE(first->activeSelf()) << "at 3 s";
    EXPECT_EQ(first->parent(), croc->Mouth_.get());

    // The pool reuses its clouds: the fifth burst shows the first cloud again for a full life.
    for (int i = 0; i < 4; ++i)
        croc->MakeBloodGeneral();
    EXPECT_TRUE(first->activeSelf());
    int clouds = 0;
    for (Object* c : croc->Mouth_.get()->children())
        clouds += c->name() == "Blood";
    EXPECT_EQ(clouds, 4);
    // The reused cloud must last another full 3 s from its new burst: still showing at 2.75 s and
    // gone one frame later.
    for (int i = 0; i < 11; ++i)
        frame(0.25f);
    EXPECT_TRUE(first->activeSelf());
    frame(0.25f);
    EXPECT_FALSE(first->activeSelf());
}

// ---- The attack window against whales and sharks.

TEST_F(HuntTest, OneAttackWindowHitsASharkOnceAndAWhaleEveryTenthOfASecond) {
    game::SharkAI* shark = nullptr;
    game::WhaleAI* whale = nullptr;
    game::SharkManager* sharks = nullptr;
    game::WhaleManager* whales = nullptr;
    Image* sharkHealth = nullptr;
    Image* whaleHealth = nullptr;
    extra = [&] {
        Object* level = createObject("Level");
        game::FishManager* fish = roster(level, 0, 4, 10.f).fish;
        sharks = &createObject("Sharks", level)->add<game::SharkManager>();
        sharks->NumberofSharksToKill = 1;
        // The shark hangs below its manager because a predator looks for its manager among its
        // parents.
        Object* s = createObject("Shark", sharks->object().parent() ? &sharks->object() : level);
        s->transform().setPosition({0.f, 0.f, 2.f});
        shark = &s->add<game::SharkAI>();
        shark->AttackDistance_ = 4.f;
        shark->MovingSpeed_ = 0.f;
        shark->damageAmount_ = 0.1f;
        // A wait of 100 s keeps the shark from biting during the test, so the crocodile's health
        // shows only what the whale does to it.
        shark->AttackingDelayTime_ = 100.f;
        shark->manage_ = director;
        sharkHealth = &createObject("Health", s)->add<Image>();
        shark->health_ = sharkHealth;

        whales = &createObject("Whales", level)->add<game::WhaleManager>();
        whales->NumberofWhalesToEat = 1;
        whales->Fish_ = fish;
        Object* w = createObject("Whale", &whales->object());
        w->setTag("Whale");
        // Whale and shark both stand still within their own reach, 3 of 5 units and 2 of 4, so one
        // attack meets both of them.
        w->transform().setPosition({0.f, 0.f, -3.f});
        w->add<PathFollower>().changeSpeed(0.f);
        whale = &w->add<game::WhaleAI>();
        whale->AttackDistance_ = 5.f;
        whale->damageAmount_ = 0.1f;
        whaleHealth = &createObject("Health", w)->add<Image>();
        whale->health_ = whaleHealth;
    };
    start(5);
    croc->AttackFunc();
    croc->AttackFunc();  // the window is open: nothing more
    run(0.6);
    EXPECT_FALSE(croc->Attack_);
    // The window stays open for many frames, yet the shark loses 0.1 only once: 1 - 0.1 = 0.9.
    EXPECT_NEAR(sharkHealth->fillAmount(), 0.9f, 1e-5f);
    // About five hits in half a second, each feeding the crocodile.
    EXPECT_NEAR(whaleHealth->fillAmount(), 0.5f, 0.11f);
    EXPECT_NEAR(health(), 1.f, 1e-5f);
    // Together with the 0.6 s above, 1.1 s pass between the two attacks, which is enough for the
    // shark's onlyOnce to be cleared.
    run(0.5);
    croc->AttackFunc();
    run(0.6);
    EXPECT_NEAR(sharkHealth->fillAmount(), 0.8f, 1e-5f);
    // The second window takes the whale's remaining half and kills it. The shark still has 0.8, so
    // all 100 coins come from the whale.
    EXPECT_EQ(whale->object().tag(), "Finish");
    EXPECT_EQ(whales->NumberofWhalesToEat, 0);
    EXPECT_EQ(whales->Fish_.get()->NumberOfFishesToEat, 0);  // a counted whale
    EXPECT_EQ(coins(), 100);
}

TEST_F(HuntTest, PredatorsBiteAtTheirIntervalAndPayAtDeath) {
    game::SharkAI* shark = nullptr;
    game::CrocodileAI* hostile = nullptr;
    game::SharkManager* sharks = nullptr;
    game::CrocodileAIManager* crocs = nullptr;
    extra = [&] {
        Object* level = createObject("Level");
        sharks = &createObject("Sharks", level)->add<game::SharkManager>();
        sharks->NumberofSharksToKill = 1;
        Object* s = createObject("Shark", &sharks->object());
        s->transform().setPosition({0.f, 0.f, 30.f});
        shark = &s->add<game::SharkAI>();
        shark->AttackDistance_ = 3.f;
        shark->MovingSpeed_ = 10.f;
        shark->AttackingDelayTime_ = 2.f;
        // This is what the shark loses at each hit, not what its bite costs: the crocodile loses
        // 0.2 a bite, while two hits of 0.5 kill the shark.
        shark->damageAmount_ = 0.5f;
        shark->manage_ = director;
        shark->health_ = &createObject("Health", s)->add<Image>();
        crocs = &createObject("Crocs", level)->add<game::CrocodileAIManager>();
        crocs->NumberofCrocodilesToKill_ = 1;
        Object* c = createObject("Croc", &crocs->object());
        // Far away and with no speed, the hostile crocodile stays out of the fight until the test
        // moves it, and meanwhile its wait for a bite is kept full.
        c->transform().setPosition({0.f, 0.f, -200.f});
        hostile = &c->add<game::CrocodileAI>();
        hostile->AttackDistance_ = 3.f;
        hostile->MovingSpeed_ = 0.f;
        hostile->AttackingDelayTime_ = 2.f;
        hostile->damageAmount_ = 0.5f;
        hostile->manage_ = director;
        hostile->health_ = &createObject("Health", c)->add<Image>();
    };
    start();
    director->live = false;
    const float waiting = shark->transform().position().z;
    run(1.);
    EXPECT_FLOAT_EQ(shark->transform().position().z, waiting);  // waits while the level is not live
    director->live = true;
    // The shark has 30 - 3 = 27 units to swim at 10 a second, hence 2.7 s. Its anger alone does no
    // harm, so health is still 1.
    run(2.8);  // about 2.7 s to come within reach, then the anger
    EXPECT_TRUE(shark->InAttackingArea_);
    EXPECT_FLOAT_EQ(health(), 1.f);
    // The count began just after the anger, so 2.1 s more take it past the 2 s interval for the
    // first bite. Each bite sets it back to 0, and the next follows 2 s later.
    run(2.1);
    EXPECT_NEAR(health(), 0.8f, 1e-5f);
    run(2.);
    EXPECT_NEAR(health(), 0.6f, 1e-5f);

    // The hostile crocodile bites on the very first frame it is within reach.
    hostile->transform().setPosition(player->transform().position() + Vec3(0.f, 0.f, -2.f));
    frame();
    EXPECT_NEAR(health(), 0.4f, 1e-5f);

    // Two hits each: a shark pays 190, a hostile crocodile 340.
    for (int i = 0; i < 2; ++i) {
        croc->AttackFunc();
        run(1.1);
    }
    EXPECT_EQ(shark->object().tag(), "Finish");
    EXPECT_EQ(hostile->object().tag(), "Finish");
    EXPECT_EQ(sharks->NumberofSharksToKill, 0);
    EXPECT_EQ(crocs->NumberofCrocodilesToKill_, 0);
    // The hostile crocodile's 340 is the shark's 190 with 150 on top.
    EXPECT_EQ(coins(), 190 + 340);
    // A dead predator stays in the scene for a while, and 10 s is long enough to see it removed.
    run(10.);
    EXPECT_EQ(engine.world().findPath("/Level/Sharks/Shark"), nullptr);
}

// ---- Fleeing.

TEST_F(HuntTest, PreyFleesAtItsDistanceAndReturnsToItsOwnPace) {
    game::FishAI* fish = nullptr;
    game::JellyFishAI* jelly = nullptr;
    extra = [&] {
        Object* level = createObject("Level");
        game::FishManager* m = roster(level, 1, 0, 10.f).fish;
        // Without templates the manager has nothing to spawn, so the fish placed by hand is the
        // only one.
        m->Fishes_.clear();
        fish = &prey<game::FishAI>(&m->object(), "Fish", {0.f, 0.f, 40.f});
        fish->RunningDistance_ = 10.f;
        fish->object().get<PathFollower>()->changeSpeed(3.f);
        auto& jm = createObject("Jelly", level)->add<game::JellyManager>();
        jelly = &prey<game::JellyFishAI>(&jm.object(), "JellyFish", {0.f, 50.f, 0.f});
        jelly->RunningDistance_ = 10.f;
        jelly->object().get<PathFollower>()->changeSpeed(9.f);
    };
    start();
    auto* follower = fish->object().get<PathFollower>();
    // The second approach shows that the fish doubles its own pace of 3 again. If the flight speed
    // had replaced that pace, it would now swim at 12 instead of 6.
    for (int approach = 0; approach < 2; ++approach) {
        fish->transform().setPosition({0.f, 0.f, 10.f});  // exactly at the flight distance
        frame();
        EXPECT_FLOAT_EQ(follower->speed(), 6.f);
        fish->transform().setPosition({0.f, 0.f, 40.f});
        frame();
        EXPECT_FLOAT_EQ(follower->speed(), 3.f);
    }
    // The jellyfish does not keep the 9 it was given: it swims at 2, and at 4 once the crocodile
    // is within 10 units.
    EXPECT_FLOAT_EQ(jelly->object().get<PathFollower>()->speed(), 2.f);
    jelly->transform().setPosition({0.f, 5.f, 0.f});
    frame();
    EXPECT_FLOAT_EQ(jelly->object().get<PathFollower>()->speed(), 4.f);
}
