// The land crocodile: kill targets and the HUD count, eating and the bite hold, the Jungle quotas and
// win rules, stamina and the sprint button, and the rig's bite, attack and death animation.
#include "game/levels/land/tests/land_fixture.h"

using namespace landtest;

namespace {

// Drives the crocodile through whole levels and reads the outcome from preferences, HUD texts, win
// counts and component state. A test first calls startLevel, which builds the scene, and only then
// looks objects up, because each start builds them anew. Contacts come by hand: touch tells the
// rig and then the crocodile, and eat also waits 3.1 s so that the 3 s bite hold is over. Waits
// such as 2.9 s and then 0.2 s put a check on each side of that limit.
class LandCrocodileTest : public LandTest {};

}  // namespace

// The two meals are of different kinds, a civilian and a cow, to show that both count one each:
// 12, 11, 10. Ten are still missing, so no win may be reported.
TEST_F(LandCrocodileTest, TenthBeachAndForestLevelsAskForTwelveAndCountDown) {
    for (int env : {1, 2}) {
        SCOPED_TRACE(env);
        startLevel(env, 10);
        EXPECT_EQ(Prefs::getInt(keys::kKilling), 12);
        EXPECT_EQ(text("/HUD/Remaining"), "12");
        EXPECT_EQ(text("/HUD/Target"), "/12");
        eat("/Victims/civil11");
        EXPECT_EQ(text("/HUD/Remaining"), "11");
        eat("/Victims/cow1");
        EXPECT_EQ(text("/HUD/Remaining"), "10");
        EXPECT_EQ(croc().kills, 2);
        EXPECT_EQ(FakeResult::wins, 0);
    }
}

// Each start must put the same target in the stored preference and in both a and b. The target
// can't be computed from the level: Beach level 9 asks for 10, but level 10 asks for 12.
TEST_F(LandCrocodileTest, KillTargetTableAndLevelsOutsideIt) {
    struct Case {
        int env, level, killing;
    };
    // The rows are environment, level and expected target, so {4, 8, 6} is Jungle level 8 with
    // six. The last row leaves 1 in the preference, which the 7 stored below replaces with a value
    // that can be told apart.
    const Case cases[] = {{1, 1, 2}, {1, 9, 10}, {2, 5, 6}, {4, 2, 2}, {4, 8, 6}, {3, 15, 24}, {3, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.env) + "/" + std::to_string(c.level));
        startLevel(c.env, c.level);
        EXPECT_EQ(Prefs::getInt(keys::kKilling), c.killing);
        EXPECT_EQ(croc().a, c.killing);
        EXPECT_EQ(croc().b, c.killing);
    }
    // Outside the table the stored target stays.
    Prefs::setInt(keys::kKilling, 7);
    // Beach level 11 has no entry. The HUD must then show the 7 that was stored beforehand, so the
    // text comes from the preference and not from the table.
    startLevel(1, 11);
    EXPECT_EQ(Prefs::getInt(keys::kKilling), 7);
    EXPECT_EQ(text("/HUD/Target"), "/7");
}

// The target here is 2. The second victim is only touched, so the test can look inside its hold:
// after 174 frames nothing is won, 12 frames later the win is there.
TEST_F(LandCrocodileTest, BeachLevelIsWonOnceWithTheLastKill) {
    startLevel(1, 1);
    eat("/Victims/civil21");
    EXPECT_EQ(FakeResult::wins, 0);
    touch("/Victims/civil31");
    run(2.9);
    EXPECT_EQ(FakeResult::wins, 0) << "the kill counts when the bite hold ends";
    run(0.2);
    EXPECT_EQ(FakeResult::wins, 1);
    EXPECT_TRUE(croc().win);
    // A third kill goes past the target. The win must stay reported once, even though the count is
    // still at or beyond what was asked.
    eat("/Victims/civil41");
    EXPECT_EQ(FakeResult::wins, 1);
}

// startLevel turns win1 on after the first frame, so it has to be cleared after that call. The two
// kills reach the target of 2 and are counted, yet the HUD keeps its starting "2" and no win is
// reported.
TEST_F(LandCrocodileTest, KillsAreNeitherShownNorTestedBeforePlayBegins) {
    startLevel(1, 1);
    game::thirdpe::win1 = false;
    eat("/Victims/civil11");
    eat("/Victims/civil12");
    EXPECT_EQ(croc().kills, 2);
    EXPECT_EQ(text("/HUD/Remaining"), "2");
    EXPECT_EQ(FakeResult::wins, 0);
}

// The water environment, 3, is left out because carcasses are not touched there. Player 2 is
// chosen so that the second rig, not the default first one, has to show the carcass.
TEST_F(LandCrocodileTest, AMealPaysCoinsHidesTheVictimAndShowsTheCarcassDuringTheHold) {
    for (int env : {1, 2, 4}) {
        SCOPED_TRACE(env);
        Prefs::setInt(keys::kTotalCoins, 100);
        startLevel(env, 3, 2);
        EXPECT_EQ(Prefs::getInt(keys::kTempReward), 0);
        // Only touch is used, so the checks up to the wait see the state during the hold. Coins
        // are paid at once, 100 + 20 = 120, while the kill is read after the hold has ended.
        touch("/Victims/civil41");
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 120);
        EXPECT_EQ(Prefs::getInt(keys::kTempReward), 20);
        EXPECT_FALSE(at("/Victims/civil41")->activeInHierarchy());
        // The victim's tag picks the carcass counting from zero: "civil4" shows Carcass3 of the
        // active rig.
        EXPECT_TRUE(at("/Player/Croc2/Carcass3")->activeSelf());
        EXPECT_FALSE(at("/Controls")->get<Canvas>()->enabled());
        EXPECT_TRUE(rig().enemykil);
        run(3.1);
        EXPECT_FALSE(at("/Player/Croc2/Carcass3")->activeSelf());
        EXPECT_TRUE(at("/Controls")->get<Canvas>()->enabled());
        EXPECT_FALSE(rig().enemykil);
        EXPECT_EQ(croc().kills, 1);
    }
}

// The fixture starts the bar at 0.5, so one meal is worth 0.1.
TEST_F(LandCrocodileTest, AMealRefillsTheHealthBar) {
    startLevel(1, 5);
    eat("/Victims/civil11");
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), 0.6f);
}

// The level asks for two horses and one zebra, three in all. Both orders are played because the
// win must depend on the quotas being full and not on which animal comes last.
TEST_F(LandCrocodileTest, JungleLevelFourWinsAfterTheZebraInAnyOrderAndSparesExtraHorses) {
    const char* orders[][3] = {{"horse1", "horse2", "zebra1"}, {"zebra1", "horse1", "horse2"}};
    for (auto& order : orders) {
        SCOPED_TRACE(order[0]);
        startLevel(4, 4);
        EXPECT_EQ(croc().a, 3);
        eat(std::string("/Victims/") + order[0]);
        eat(std::string("/Victims/") + order[1]);
        EXPECT_EQ(FakeResult::wins, 0);
        touch(std::string("/Victims/") + order[2]);
        // The count reaches zero at the contact, but the win is tested when the hold ends. Code
        // that reads a must not take zero to mean that the win has already been reported.
        EXPECT_EQ(croc().a, 0);
        run(2.9);
        EXPECT_EQ(FakeResult::wins, 0);
        run(0.2);
        EXPECT_EQ(FakeResult::wins, 1);
        // The win count is static and startLevel does not reset it, so without this line the
        // second order would start with a win already counted.
        FakeResult::wins = 0;
    }
    // A third horse pays and refills but leaves the count.
    startLevel(4, 4);
    eat("/Victims/horse1");
    eat("/Victims/horse2");
    // Coins and health are read after the two horses of the quota, so that the differences below
    // come from the third horse alone. The count stays at 3 - 2 = 1, since only the zebra can
    // bring it down now.
    const int coins = Prefs::getInt(keys::kTotalCoins);
    const float health = game::contracts::LevelDirector::health();
    eat("/Victims/horse3");
    EXPECT_EQ(croc().a, 1);
    EXPECT_EQ(text("/HUD/Remaining"), "1");
    EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), coins + 20);
    EXPECT_FLOAT_EQ(game::contracts::LevelDirector::health(), health + 0.1f);
    EXPECT_EQ(Prefs::getInt(keys::kHorsee), 3);
    EXPECT_EQ(croc().kills, 0) << "Jungle animals do not count as kills";
}

// The quota is one chicken, two horses and one goat. Since eat waits out the hold, the win is
// already visible in the same pass in which the count reads "0".
TEST_F(LandCrocodileTest, JungleLevelFiveCountsDownOverFourAnimals) {
    startLevel(4, 5);
    EXPECT_EQ(text("/HUD/Remaining"), "4");
    const char* meals[] = {"chicken1", "horse1", "horse2", "goat1"};
    const char* counts[] = {"3", "2", "1", "0"};
    for (int i = 0; i < 4; ++i) {
        eat(std::string("/Victims/") + meals[i]);
        EXPECT_EQ(text("/HUD/Remaining"), counts[i]);
        EXPECT_EQ(FakeResult::wins, i == 3 ? 1 : 0);
    }
    // The log texts are compared exactly as they are written, spelling included, so changing a
    // message in the game code breaks these checks.
    EXPECT_TRUE(Log::contains("Inside 2 leevel detected"));
    EXPECT_TRUE(Log::contains("WIn Issue detected"));
    EXPECT_TRUE(Log::contains("If fbcdh WIn Issue detected"));
}

// The third chicken is touched 1 s into the second one's hold and must be refused, or the chicken
// count would be 3. The waits then add up to 2.9 s without a win and 3.1 s with one.
TEST_F(LandCrocodileTest, JungleLevelOneWinsWhenTheSecondChickensHoldEnds) {
    startLevel(4, 1);
    eat("/Victims/chicken1");
    touch("/Victims/chicken2");
    // The hold keeps a third chicken out until the test has run.
    run(1.0);
    touch("/Victims/chicken3");
    EXPECT_TRUE(at("/Victims/chicken3")->activeSelf());
    run(1.9);
    EXPECT_EQ(FakeResult::wins, 0);
    run(0.2);
    EXPECT_EQ(FakeResult::wins, 1);
    EXPECT_EQ(Prefs::getInt(keys::kHenn), 2);
    EXPECT_FALSE(Log::contains("Inside 2 leevel detected"));
}

// The leftovers 5 and 3 stand for an earlier level and must be cleared by the start. A sheep
// raises its own counter but is in no quota, so a keeps the level's 6.
TEST_F(LandCrocodileTest, JungleCountersStartAtZeroAndSheepNeverCount) {
    Prefs::setInt(keys::kHenn, 5);
    Prefs::setInt(keys::kSheepp, 3);
    startLevel(4, 8);
    EXPECT_EQ(Prefs::getInt(keys::kHenn), 0);
    EXPECT_EQ(Prefs::getInt(keys::kSheepp), 0);
    eat("/Victims/sheep1");
    EXPECT_EQ(Prefs::getInt(keys::kSheepp), 1);
    EXPECT_EQ(croc().a, 6);
}

// Jungle level 2 asks for 2, and here kills of civilians reach it, although Jungle animals leave
// kills alone.
TEST_F(LandCrocodileTest, CiviliansInTheJungleCountAsKills) {
    startLevel(4, 2);
    eat("/Victims/civil11");
    eat("/Victims/civil21");
    EXPECT_EQ(croc().kills, 2);
    EXPECT_EQ(FakeResult::wins, 1);
}

// The carcass is switched on by hand because the fixture creates it inactive. The water meal must
// leave it as it was, while the land meal has switched it off by the end of its hold.
TEST_F(LandCrocodileTest, WaterSceneLeavesTheCarcassesAlone) {
    startLevel(3, 1);
    Object* carcass = at("/Player/Croc1/Carcass0");
    carcass->setActive(true);
    eat("/Victims/civil11");
    EXPECT_TRUE(carcass->activeSelf());
    // On land the same meal hides it.
    startLevel(1, 1);
    at("/Player/Croc1/Carcass0")->setActive(true);
    eat("/Victims/civil11");
    EXPECT_FALSE(at("/Player/Croc1/Carcass0")->activeSelf());
}

// Two separate guards are tested: the hold flag enemykil and the half-second contact window col.
// The first touch sets both.
TEST_F(LandCrocodileTest, TheSecondVictimWithinHalfASecondIsIgnored) {
    startLevel(1, 5);
    touch("/Victims/civil11");
    run(0.3);
    touch("/Victims/civil21");
    EXPECT_TRUE(at("/Victims/civil21")->activeSelf());
    // Without the hold, the contact window alone keeps a second victim out.
    rig().enemykil = false;
    // This contact comes 0.3 s after the first one and must not extend the window. It is open at
    // 0.4 s and closed at 0.6 s; had it restarted, it would last until 0.8 s.
    rig().onTriggerEnter(*at("/Victims/civil31/Body")->get<Collider>());
    run(0.1);
    EXPECT_TRUE(rig().col) << "the window stays from the first contact";
    run(0.2);
    EXPECT_FALSE(rig().col);
}

// Only the crocodile hears this contact. Without the rig's contact before it the window is closed,
// so the victim stays; this is why touch keeps its order.
TEST_F(LandCrocodileTest, WithoutTheJawsOnAVictimNothingIsEaten) {
    startLevel(1, 1);
    croc().onTriggerEnter(*at("/Victims/civil11/Body")->get<Collider>());
    EXPECT_TRUE(at("/Victims/civil11")->activeSelf());
    // A contact on a volume that is no victim leaves the window closed.
    rig().onTriggerEnter(*at("/Water")->get<Collider>());
    EXPECT_FALSE(rig().col);
}

// The position is taken before the bite and the facing before the turn is pressed, so movement or
// turning in the 2.8 s that follow shows up. A dot product of 1 means that the rotation has not
// changed.
TEST_F(LandCrocodileTest, TheBiteHoldFreezesTheCrocodileWithTheStickHeld) {
    startLevel(1, 1);
    vertical = 1.f;
    run(0.5);
    Object* player = at("/Player");
    Vec3 before = player->transform().position();
    EXPECT_GT(before.z, 0.5f);
    touch("/Victims/civil11");
    Quat facing = player->transform().rotation();
    horizontal = 1.f;  // a turn too
    run(2.8);
    EXPECT_NEAR(glm::distance(player->transform().position(), before), 0.f, 1e-4f);
    EXPECT_NEAR(glm::dot(player->transform().rotation(), facing), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(rig().ani1, 1.f) << "the movement value follows the stick during the hold";
    run(0.4);
    // At 3.2 s the hold is over, and the controller's turning, walking, running and sprint speeds
    // must have their working values again, or the crocodile would stay slow or stuck.
    auto* move = player->get<ThirdPersonController>();
    EXPECT_FLOAT_EQ(move->freeTurningSpeed, 1.f);
    EXPECT_FLOAT_EQ(move->walkingSpeed, 0.1f);
    EXPECT_FLOAT_EQ(move->freeRunningSpeed, 2.f);
    EXPECT_FLOAT_EQ(move->strafeSprintSpeed, 4.f);
    run(0.5);
    EXPECT_GT(glm::distance(player->transform().position(), before), 0.5f);
}

// The bar starts full and is empty within 5.7 s of sprinting. Half stick then refills it: 3.9 s
// gives about 0.39, still refused, and 0.3 s more gives about 0.42, which frees the button.
TEST_F(LandCrocodileTest, EmptyStaminaRefusesTheSprintUntilAboveFourTenths) {
    startLevel(1, 1);
    auto* button = at("/Controls/Sprint")->get<TouchButton>();
    auto* move = at("/Player")->get<ThirdPersonController>();
    Slider& stamina = *at("/HUD/Stamina")->get<Slider>();
    vertical = 1.f;
    move->startSprint();
    run(0.2);
    EXPECT_TRUE(croc().runq);
    EXPECT_LT(stamina.value(), 1.f);
    run(5.5);
    EXPECT_EQ(stamina.value(), 0.f);
    // One more frame is given after the bar reads zero, so that the button's binding and the
    // sprint can be switched off before they are checked.
    frame();
    EXPECT_FALSE(button->pressBindingEnabled());
    EXPECT_FALSE(move->sprintHeld) << "the sprint ends with the stamina";
    // Refills at 0.1 a second once the movement value is below 1; the button stays off up to 0.4.
    vertical = 0.5f;
    run(3.9);
    EXPECT_LT(stamina.value(), 0.4f + 1e-6f);
    EXPECT_FALSE(button->pressBindingEnabled());
    run(0.3);
    EXPECT_GT(stamina.value(), 0.4f);
    EXPECT_TRUE(button->pressBindingEnabled());
}

// Three cases are kept apart: sprinting drains, a full stick without a sprint holds the value, and
// a half stick refills it. The frame after stopSprint lets the stop take effect before the value
// to compare is read.
TEST_F(LandCrocodileTest, AFullStickAfterASprintNeitherDrainsNorRefills) {
    startLevel(1, 1);
    auto* move = at("/Player")->get<ThirdPersonController>();
    Slider& stamina = *at("/HUD/Stamina")->get<Slider>();
    vertical = 1.f;
    move->startSprint();
    run(1.0);
    move->stopSprint();
    frame();
    const float held = stamina.value();
    run(1.0);
    EXPECT_FLOAT_EQ(stamina.value(), held);
    vertical = 0.5f;
    run(1.0);
    EXPECT_GT(stamina.value(), held);
}

// A frame runs between each change of the stick and the stay contact, because the stream follows
// the movement value, which has to be updated first. Leaving the water clears both flags.
TEST_F(LandCrocodileTest, SwimmingFlagsStreamAndWalkingAreSwitchedByTheWater) {
    startLevel(1, 1);
    Collider& water = *at("/Water")->get<Collider>();
    croc().onTriggerEnter(water);
    EXPECT_TRUE(croc().swim);
    vertical = 1.f;
    frame();
    croc().onTriggerStay(water);
    EXPECT_TRUE(game::thirdpe::water111);
    EXPECT_TRUE(at("/Player/Croc1/Stream")->activeSelf());
    vertical = 0.f;
    frame();
    croc().onTriggerStay(water);
    EXPECT_FALSE(at("/Player/Croc1/Stream")->activeSelf());
    croc().onTriggerExit(water);
    EXPECT_FALSE(croc().swim);
    EXPECT_FALSE(game::thirdpe::water111);
}

// Blend follows the stick down to 0, but the swim parameter is written only while moving. Clearing
// the crocodile's flag at rest therefore leaves the animator on its last moving value.
TEST_F(LandCrocodileTest, AnimationFeedLeavesSwimAloneWhileStanding) {
    startLevel(1, 1);
    Animator& anim = *rig().animator.get();
    croc().swim = true;
    vertical = 1.f;
    frame();
    frame();
    EXPECT_TRUE(anim.getBool("swim"));
    EXPECT_FLOAT_EQ(anim.getFloat("Blend"), 1.f);
    vertical = 0.f;
    croc().swim = false;
    frame();
    frame();
    EXPECT_FLOAT_EQ(anim.getFloat("Blend"), 0.f);
    EXPECT_TRUE(anim.getBool("swim")) << "standing still leaves swim as it was";
}

// The first frame uses up the trigger, so a trigger seen after the second press could only come
// from that press. Attack_ is off again about 0.57 s after the first press, while the 0.6 s
// "walkBite" state is still running and refuses a third. After 0.2 s more a press works.
TEST_F(LandCrocodileTest, AttackPressedTwiceInTheWindowFiresOnce) {
    startLevel(1, 1);
    Animator& anim = *rig().animator.get();
    rig().AttackCroco();
    EXPECT_TRUE(rig().Attack_);
    EXPECT_TRUE(anim.getTrigger("Attack"));
    frame();
    EXPECT_TRUE(anim.isInState("walkBite"));
    rig().AttackCroco();
    EXPECT_FALSE(anim.getTrigger("Attack"));
    run(0.55);
    EXPECT_FALSE(rig().Attack_);
    EXPECT_FALSE(rig().Once_);
    // Still in "walkBite" (0.6 s): a press now does nothing either.
    rig().AttackCroco();
    EXPECT_FALSE(rig().Attack_);
    run(0.2);
    rig().AttackCroco();
    EXPECT_TRUE(rig().Attack_);
    // A rig that is not shown does not attack.
    auto* hidden = at("/Player/Croc2")->get<game::crocanicontrol>();
    hidden->AttackCroco();
    EXPECT_FALSE(hidden->Attack_);
}

// On land death sets a bool, so calling it twice is harmless and deathoff can clear it. In the
// water scene it fires a trigger, which the frame uses up; the second call must neither fire it
// again nor fall back on the bool.
TEST_F(LandCrocodileTest, LandDeathIsABoolAndTheSwimmingDeathFiresOncePerScene) {
    startLevel(1, 1);
    rig().death();
    rig().death();
    frame();
    EXPECT_TRUE(rig().animator.get()->getBool("death"));
    EXPECT_TRUE(rig().animator.get()->isInState("dead"));
    rig().deathoff();
    EXPECT_FALSE(rig().animator.get()->getBool("death"));

    startLevel(3, 1);
    Animator& anim = *rig().animator.get();
    rig().death();
    EXPECT_TRUE(anim.getTrigger("SwimDeath"));
    frame();
    rig().deathoff();
    rig().death();
    EXPECT_FALSE(anim.getTrigger("SwimDeath")) << "a second loss in the same scene";
    EXPECT_FALSE(anim.getBool("death"));
    // A new scene may play it again.
    startLevel(3, 1);
    rig().death();
    EXPECT_TRUE(rig().animator.get()->getTrigger("SwimDeath"));
}

// The reference position is taken one second after the death, so the check covers only the half
// second that follows. The stick stays fully forward throughout, which leaves deathoff as the only
// reason for the later movement.
TEST_F(LandCrocodileTest, TheDyingCrocodileStaysStillUntilAContinueTakesTheDeathBack) {
    startLevel(1, 1);
    Object* player = at("/Player");
    vertical = 1.f;
    rig().death();
    run(1.0);
    const Vec3 still = player->transform().position();
    run(0.5);
    EXPECT_NEAR(glm::distance(player->transform().position(), still), 0.f, 1e-4f);
    rig().deathoff();
    run(0.5);
    EXPECT_GT(glm::distance(player->transform().position(), still), 0.3f);
}
