// The land predators: waiting, chasing and biting by distance, the hits they take from the player's
// attacks, their death with its coins, and the hostile crocodile's water and sand.
#include "engine/audio/clip_library.h"
#include "engine/navigation/nav_agent.h"
#include "engine/ui/image.h"
#include "game/levels/land/crocodile_in_forest_ai.h"
#include "game/levels/land/snake_ai.h"
#include "game/levels/land/tests/land_fixture.h"

using namespace landtest;
using game::CrocodileInForestAI;
using game::SnakeAI;

namespace {

// Sets predators at chosen distances from the player, who stands at the origin, and steps frames
// to see them wait, chase, bite, take hits and die. A test starts the level, spawns a predator,
// then moves the player or calls the rig's AttackCroco; results show in the director's health bar,
// the predator's own bar, its agent and its animator state. This controller gives the movement,
// idle and death triggers a way in from every state. "Attack" and "SwimAttack" have no transition,
// so a bite leaves the state name unchanged.
std::shared_ptr<const AnimatorController> predatorController() {
    auto c = std::make_shared<AnimatorController>("Predator");
    for (const char* t :
         {"Attack", "SwimAttack", "Move", "Swim", "Walk", "Idle", "IdleStand", "Death", "SwimDeath"})
        c->addTrigger(t);
    c->addState("idle", 1.f, true);
    c->addState("move", 1.f, true);
    c->addState("swim 1", 1.f, true);
    c->addState("Walk", 1.f, true);
    c->addState("dead", 1.f);
    c->addAnyStateTransition("move", {AnimatorCondition::trigger("Move")});
    c->addAnyStateTransition("swim 1", {AnimatorCondition::trigger("Swim")});
    c->addAnyStateTransition("Walk", {AnimatorCondition::trigger("Walk")});
    c->addAnyStateTransition("idle", {AnimatorCondition::trigger("Idle")});
    c->addAnyStateTransition("idle", {AnimatorCondition::trigger("IdleStand")});
    c->addAnyStateTransition("dead", {AnimatorCondition::trigger("Death")});
    c->addAnyStateTransition("dead", {AnimatorCondition::trigger("SwimDeath")});
    c->finalize("predator");
    return c;
}

// Adds predators to the land level of LandTest. startLevel has to run before spawn, since a
// predator looks for the player by tag when it starts.
class LandPredatorTest : public LandTest {
  protected:
    // The animator and agent are added before the predator, and its numbers are set before the
    // frame that starts it. They give a bite range of 2, a chase range of 10, one bite a second
    // costing the player 0.05, and four hits of 0.25 to kill. Inside this method the parameter at
    // hides the fixture's lookup of the same name.
    template <class T>
    T& spawn(const char* name, Vec3 at) {
        Object* o = createObject(name);
        o->transform().setPosition(at);
        o->add<Animator>(predatorController());
        o->add<NavAgent>();
        T& p = o->add<T>();
        p.AttackingDistance_ = 2.f;
        p.MovingDistance_ = 10.f;
        p.DelayinAttack_ = 1.f;
        p.DamageAmount_ = 0.25f;
        p.DamageToPlayer_ = 0.05f;
        p.health_ = &child("Health", o)->add<Image>();
        frame();  // start
        return p;
    }
    Object& player() { return *at("/Player"); }
    void placePlayer(Vec3 p) { player().transform().setPosition(p); }
};

}  // namespace

// Distance 2 counts as in range. The first bite needs no wait, because the timer is kept full
// while the snake is idle: 0.5 becomes 0.45 in one frame. After 0.95 s nothing more has happened,
// and at 1.05 s the second bite makes it 0.4.
TEST_F(LandPredatorTest, BitesAtOnceInRangeThenEveryInterval) {
    startLevel(1, 1);
    auto& snake = spawn<SnakeAI>("Snake", {0.f, 0.f, 20.f});
    EXPECT_EQ(snake.Player_.get(), &player()) << "found by its tag";
    frame();
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), 0.5f);
    placePlayer({0.f, 0.f, 18.f});  // exactly the attacking distance
    frame();
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), 0.45f);
    EXPECT_FLOAT_EQ(snake.agent_.get()->speed, 0.f);
    run(0.95);
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), 0.45f);
    run(0.1);
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), 0.4f);
}

// Distance 10 still counts as a chase, with the player's position as destination. At 18.5 the
// player is 1.5 away and is bitten, which empties the timer; at -5 the distance is 25, so the
// snake waits again with a full timer.
TEST_F(LandPredatorTest, ChasesWithinTheMovingDistanceAndWaitsBeyondIt) {
    startLevel(1, 1);
    auto& snake = spawn<SnakeAI>("Snake", {0.f, 0.f, 20.f});
    placePlayer({0.f, 0.f, 10.f});  // exactly the moving distance
    frame();
    EXPECT_FALSE(snake.Idle_);
    EXPECT_FLOAT_EQ(snake.agent_.get()->speed, 1.f);
    EXPECT_EQ(snake.agent_.get()->destination(), Vec3(0.f, 0.f, 10.f));
    frame();
    EXPECT_TRUE(snake.anim_.get()->isInState("move"));
    placePlayer({0.f, 0.f, 18.5f});
    frame();  // a bite, and the timer starts over
    EXPECT_FLOAT_EQ(snake.CountTime_, 0.f);
    placePlayer({0.f, 0.f, -5.f});
    frame();
    EXPECT_TRUE(snake.Idle_);
    EXPECT_FLOAT_EQ(snake.CountTime_, snake.DelayinAttack_) << "back to waiting, the next bite comes at once";
    EXPECT_FLOAT_EQ(snake.agent_.get()->speed, 0.f);
}

// Each round lasts 1.1 s, longer than the attack window and the 0.6 s "walkBite" state, so that
// the next press is accepted. The bar goes 0.75, 0.5, 0.25, 0.
TEST_F(LandPredatorTest, DiesOnTheFourthHitEachNeedingItsOwnAttack) {
    startLevel(1, 1);
    Prefs::setInt(keys::kTotalCoins, 10);
    auto& snake = spawn<SnakeAI>("Snake", {0.f, 0.f, 1.f});
    for (int hit = 1; hit <= 4; ++hit) {
        rig().AttackCroco();
        run(0.4);  // the whole window in range: one hit
        EXPECT_FLOAT_EQ(snake.health_.get()->fillAmount(), 1.f - 0.25f * hit);
        run(0.7);  // the window and the attack state are over
    }
    frame();
    EXPECT_EQ(snake.object().tag(), "Finish");
    EXPECT_EQ(snake.object().get<NavAgent>(), nullptr) << "its agent is removed";
    // The extra time shows that a dead snake is not paid for again on later frames: 10 + 100 stays
    // 110.
    run(2.0);
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 110) << "paid once";
    EXPECT_EQ(Prefs::getInt(keys::kTempReward), 0);
    run(10.0);
    EXPECT_NE(at("/Snake"), nullptr) << "a snake's body stays";
}

// Both predators stand at distance 1, so either could take the hit. Only the sum of their losses
// is checked, because which one is hurt depends on the order in which they are updated.
TEST_F(LandPredatorTest, OneAttackHurtsOnePredatorOnce) {
    startLevel(1, 1);
    auto& first = spawn<SnakeAI>("Snake1", {0.f, 0.f, 1.f});
    auto& second = spawn<CrocodileInForestAI>("Croc", {1.f, 0.f, 0.f});
    rig().AttackCroco();
    run(0.45);
    float lost = (1.f - first.health_.get()->fillAmount()) + (1.f - second.health_.get()->fillAmount());
    EXPECT_FLOAT_EQ(lost, 0.25f);
    // Out of range the window passes unseen.
    placePlayer({0.f, 0.f, -30.f});
    // The wait lets the first attack finish, so that the next press is accepted. With the player
    // some 30 away, neither predator may lose health in the new window.
    run(1.0);
    rig().AttackCroco();
    run(0.6);
    lost = (1.f - first.health_.get()->fillAmount()) + (1.f - second.health_.get()->fillAmount());
    EXPECT_FLOAT_EQ(lost, 0.25f);
}

// Distance 8 lies between the bite and chase ranges, so the moving animation is wanted all along
// and only the surface decides which one plays. The agent's offset goes from -0.3 in the water to
// -0.1 on the sand. Two frames leave time for a trigger to be set and then taken.
TEST_F(LandPredatorTest, HostileCrocodileWalksOutOfTheWaterOntoTheSand) {
    startLevel(1, 1);
    Object* sandObject = createObject("Sand");
    sandObject->setTag("sand");
    Collider& sand = sandObject->add<SphereCollider>();
    auto& croc = spawn<CrocodileInForestAI>("Croc", {0.f, 0.f, 8.f});
    EXPECT_TRUE(croc.InWater_);
    croc.onTriggerEnter(*at("/Water")->get<Collider>());
    EXPECT_FLOAT_EQ(croc.agent_.get()->baseOffset, -0.3f);
    frame();
    frame();
    EXPECT_TRUE(croc.anim_.get()->isInState("swim 1"));
    croc.onTriggerEnter(sand);
    EXPECT_FALSE(croc.InWater_);
    EXPECT_TRUE(croc.OnGround_);
    EXPECT_FLOAT_EQ(croc.agent_.get()->baseOffset, -0.1f);
    frame();
    frame();
    EXPECT_TRUE(croc.anim_.get()->isInState("Walk"));
}

// Emptying the bar directly is enough to kill it; no attack is needed. The body is still there
// about 9.8 s after the death and gone at about 10.2 s, and the coins are read again to show that
// the removal pays nothing.
TEST_F(LandPredatorTest, DeadCrocodilePaysOnceAndIsGoneTenSecondsLater) {
    startLevel(1, 1);
    auto& croc = spawn<CrocodileInForestAI>("Croc", {0.f, 0.f, 30.f});
    croc.health_.get()->setFillAmount(0.f);
    frame();
    frame();
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 150);
    EXPECT_TRUE(croc.anim_.get()->isInState("dead"));
    run(9.8);
    EXPECT_NE(at("/Croc"), nullptr);
    run(0.4);
    EXPECT_EQ(at("/Croc"), nullptr);
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 150);
}

// With InWater_ cleared and no sand touched, neither moving animation applies. Distance 5 still
// starts the chase and turns Idle_ off. At distance 60 the flag stays off, unlike the snake's,
// which comes back on beyond the chase range.
TEST_F(LandPredatorTest, NeitherInWaterNorOnSandTheCrocodileKeepsStill) {
    startLevel(1, 1);
    auto& croc = spawn<CrocodileInForestAI>("Croc", {0.f, 0.f, 30.f});
    frame();
    croc.InWater_ = false;
    const std::string before = croc.anim_.get()->currentStateName();
    placePlayer({0.f, 0.f, 25.f});
    frame();
    frame();
    EXPECT_FALSE(croc.Idle_);
    EXPECT_EQ(croc.anim_.get()->currentStateName(), before) << "no moving animation";
    placePlayer({0.f, 0.f, -30.f});
    frame();
    EXPECT_FALSE(croc.Idle_) << "it leaves the waiting flag off";
}
