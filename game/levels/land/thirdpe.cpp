/*
 * Runs the player crocodile's land-level rules around one chain: contact, meal, timed hold, count,
 * win test. onCreate() fixes the kill target in `a` and `b`, and start() picks the carcasses and
 * water stream of the chosen rig. A contact passes through onTriggerEnter() to eat(), which starts
 * the hold and schedules bitef() or bitef_env3() to end it. While the hold lasts, update() finds
 * `enemykil` set on the rig and keeps the controller's speeds at zero. Level, kill target and
 * Jungle species counters are kept in Prefs, so setup has to run before a meal is counted.
 */
#include "game/levels/land/thirdpe.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "game/contracts/level_director.h"
#include "game/contracts/level_result.h"
#include "game/contracts/play_feedback.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;

engine::Ref<thirdpe> thirdpe::th;
bool thirdpe::water111 = false;

namespace {
// Both are static and outlive the component, so they are registered for the process reset.
SNAPMIRE_RESET_WITH_PROCESS(thirdpe::th, thirdpe::water111);

// Kill targets by level 1 to 10 (Water 1 to 15).
constexpr std::array<int, 10> kBeachTargets = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
constexpr std::array<int, 10> kForestTargets = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
// Each target equals the sum of that level's quotas in kJungle, so the remaining count reaches 0
// just as the last quota is filled. Level 5: 1 + 2 + 1 = 4. Change the two tables together.
constexpr std::array<int, 10> kJungleTargets = {2, 2, 3, 3, 4, 4, 4, 6, 5, 5};
constexpr std::array<int, 15> kWaterTargets = {2, 3, 5, 7, 6, 1, 4, 2, 12, 14, 17, 18, 14, 10, 24};

// Ties a victim's tag to its carcass slot and counter. Slots may be shared: "civil6" and "sheep"
// both show carcass 5.
struct Victim {
    std::string_view tag;
    int carcass;
    const char* counter;  // Jungle species counter, null for civilians
};
constexpr std::array<Victim, 13> kVictims = {{
    {"civil1", 0, nullptr},
    {"civil2", 1, nullptr},
    {"civil3", 2, nullptr},
    {"civil4", 3, nullptr},
    {"civil5", 4, nullptr},
    {"civil6", 5, nullptr},
    {"sheep", 5, keys::kSheepp},
    {"chicken", 6, keys::kHenn},
    {"goat", 7, keys::kGoatt},
    {"horse", 8, keys::kHorsee},
    {"cow", 9, keys::kCoww},
    {"zebra", 10, keys::kZebraa},
    {"stag", 11, keys::kStagg},
}};

// The pointer leads into the constant table, so it stays valid and is not owned by the caller.
const Victim* victimFor(std::string_view tag) {
    for (const Victim& v : kVictims)
        if (v.tag == tag) return &v;
    return nullptr;
}

// A Jungle level: how many of each species count toward the remaining count (its quota), which
// counters the win needs at least (level 1: exactly) that many of.
struct Quota {
    const char* counter = nullptr;
    int count = 0;
};
struct JungleLevel {
    // Unused slots keep a null counter, which both quotaOf() and jungleWon() skip.
    std::array<Quota, 4> quotas;
    bool exact = false;
};
constexpr std::array<JungleLevel, 10> kJungle = {{
    {{{{keys::kHenn, 2}}}, true},
    {{{{keys::kHenn, 1}, {keys::kCoww, 1}}}},
    {{{{keys::kStagg, 2}, {keys::kZebraa, 1}}}},
    {{{{keys::kHorsee, 2}, {keys::kZebraa, 1}}}},
    {{{{keys::kHenn, 1}, {keys::kHorsee, 2}, {keys::kGoatt, 1}}}},
    {{{{keys::kStagg, 2}, {keys::kCoww, 2}}}},
    {{{{keys::kHenn, 2}, {keys::kHorsee, 2}}}},
    {{{{keys::kHenn, 2}, {keys::kStagg, 2}, {keys::kGoatt, 2}}}},
    {{{{keys::kHorsee, 1}, {keys::kCoww, 2}, {keys::kZebraa, 2}}}},
    {{{{keys::kHenn, 2}, {keys::kHorsee, 1}, {keys::kStagg, 1}, {keys::kZebraa, 1}}}},
}};

const JungleLevel* jungleLevel(int level) {
    // Levels count from 1 and the table from 0. This check also turns away the 0 that levelOf()
    // gives for an environment without progress.
    if (level < 1 || level > static_cast<int>(kJungle.size())) return nullptr;
    return &kJungle[static_cast<size_t>(level - 1)];
}

// The quota of `counter` in a Jungle level; 0 when the level does not count that animal.
int quotaOf(const JungleLevel& l, const char* counter) {
    // Wrapping the key in a string_view compares the text; comparing two plain pointers would only
    // match the same address.
    for (const Quota& q : l.quotas)
        if (q.counter && std::string_view(q.counter) == counter) return q.count;
    return 0;
}

bool jungleWon(const JungleLevel& l) {
    for (const Quota& q : l.quotas) {
        if (!q.counter) continue;
        int have = engine::Prefs::getInt(q.counter);
        // With a quota of 2, a count of 3 fails the exact rule but passes the other. A single
        // unmet quota decides the result, and animals outside the quotas have no influence.
        if (l.exact ? have != q.count : have < q.count) return false;
    }
    return true;
}

// The current level of an environment.
int levelOf(int env) {
    const std::optional<state::EnvironmentProgress> progress = state::EnvironmentProgress::of(env);
    return progress ? progress->currentLevel() : 0;
}

void setDecimal(const engine::Ref<engine::Text>& ref, int value, bool slash = false) {
    engine::Text* t = ref.get();
    if (!t) return;
    // 16 characters hold the slash and the longest 32-bit int (11 with its sign), so to_chars
    // cannot run out of room. No terminating zero is needed, since the text is passed on with its
    // length.
    char buf[16];
    char* p = buf;
    if (slash) *p++ = '/';
    p = std::to_chars(p, buf + sizeof buf, value).ptr;
    t->setText(std::string_view(buf, static_cast<size_t>(p - buf)));
}

void setActive(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->setActive(active);
}
}  // namespace

int thirdpe::killTarget(int env, int level) {
    // Generic because the tables differ in length. Level 10 on the Beach reads index 9 and gives
    // 12; level 11 gives 0, while Water goes on to level 15.
    auto pick = [level](const auto& table) {
        return level >= 1 && level <= static_cast<int>(table.size()) ? table[static_cast<size_t>(level - 1)]
                                                                     : 0;
    };
    switch (env) {
        case state::kEnvBeach:
            return pick(kBeachTargets);
        case state::kEnvForest:
            return pick(kForestTargets);
        case state::kEnvJungle:
            return pick(kJungleTargets);
        case state::kEnvWater:
            return pick(kWaterTargets);
        default:
            return 0;
    }
}

int thirdpe::carcassIndex(std::string_view tag) {
    const Victim* v = victimFor(tag);
    return v ? v->carcass : -1;
}

const char* thirdpe::speciesCounter(std::string_view tag) {
    const Victim* v = victimFor(tag);
    return v ? v->counter : nullptr;
}

int thirdpe::jungleQuota(int level, std::string_view tag) {
    const Victim* v = victimFor(tag);
    const JungleLevel* l = jungleLevel(level);
    // Gives 0 for a non-victim, a civilian, a level outside the table or an animal without a
    // quota. Sheep have a counter but no quota in any level, so they always give 0.
    return v && v->counter && l ? quotaOf(*l, v->counter) : 0;
}

void thirdpe::onCreate() {
    win = false;
    th = this;
    publishAsCurrent();
    kills = 0;

    const int env = engine::Prefs::getInt(keys::kEnv);
    const int level = levelOf(env);
    // The counters persist in Prefs, so without this reset, animals from an earlier attempt would
    // count toward the new one. It must come before the first meal.
    if (env == state::kEnvJungle && level >= 1 && level <= 10) startlevels();
    // A target of 0 means the tables do not cover this level; the value already stored in Prefs
    // then stays in force.
    if (int target = killTarget(env, level); target > 0) engine::Prefs::setInt(keys::kKilling, target);

    a = b = engine::Prefs::getInt(keys::kKilling);
    engine::Prefs::setInt(keys::kKilling, a);
    if (env != state::kEnvWater) {
        setDecimal(valus, a);
        setDecimal(Value2_, a, true);
    }
}

void thirdpe::start() {
    controller = object().get<engine::ThirdPersonController>();
    const int env = engine::Prefs::getInt(keys::kEnv);
    if (env != state::kEnvWater) {
        const int m = engine::Prefs::getInt(keys::kMyPlayer);
        const std::vector<engine::ObjectRef>* bodies[] = {&DeadBodies1, &DeadBodies2, &DeadBodies3};
        // Player 2 takes Streams_[1] and DeadBodies2. Any other number than 1 to 3 leaves `swim3`
        // and `civls` as the scene set them.
        if (m >= 1 && m <= 3) {
            swim3 = Streams_[static_cast<size_t>(m - 1)];
            civls = *bodies[m - 1];
        }
    }
    state::Wallet::startLevel();
}

void thirdpe::startlevels() {
    for (const char* key :
         {keys::kHorsee, keys::kZebraa, keys::kCoww, keys::kGoatt, keys::kSheepp, keys::kStagg, keys::kHenn})
        engine::Prefs::setInt(key, 0);
}

void thirdpe::update() {
    crocanicontrol* anim = crocanicontrol::cro.get();
    engine::ThirdPersonController* move = controller.get();
    if (move) {
        // Taken before the speeds are changed below. The sounds, the stamina rules and
        // onTriggerStay() all read this copy on the rig.
        if (anim) anim->ani1 = move->movementValue;
        // The land death plays ("death" on the rig) until a continue takes it back.
        engine::Animator* rig = anim ? anim->animator.get() : nullptr;
        const bool dying = rig && rig->getBool("death");
        frozen_ = (anim && anim->enemykil) || dying;
        if (frozen_) {
            // The bite hold (and a lost level, while the crocodile dies): after the controller's
            // locomotion update, nothing moves or turns.
            move->moveSpeed = 0.f;
            move->freeTurningSpeed = move->strafeTurningSpeed = 0.f;
            move->walkingSpeed = 0.f;
            move->freeRunningSpeed = move->strafeRunningSpeed = 0.f;
            move->strafeSprintSpeed = 0.f;
        } else {
            // Written on every frame that is not frozen, so a value set elsewhere in these fields
            // lasts only until the next update. To change them for good, change the constants.
            move->freeTurningSpeed = move->strafeTurningSpeed = kTurningSpeed;
            move->walkingSpeed = kWalkingSpeed;
            move->freeRunningSpeed = move->strafeRunningSpeed = kRunningSpeed;
            move->strafeSprintSpeed = kStrafeSprintSpeed;
        }
    }
    const float ani1 = anim ? anim->ani1 : 0.f;

    // Walking sounds, muted while swimming.
    engine::AudioSource* w1 = walk1.get();
    engine::AudioSource* w2 = walk2.get();
    if (!water111) {
        // walk1 decides for both sources: walk2 starts only together with it, and without walk1
        // neither plays.
        if (ani1 > 0.2f && w1 && !w1->isPlaying()) {
            w1->play();
            if (w2) w2->play();
        }
        if (ani1 <= 0.2f) {
            if (w1) w1->stop();
            if (w2) w2->stop();
        }
    } else {
        if (w1) w1->stop();
        if (w2) w2->stop();
    }

    // Stamina: sprinting drains it, walking refills it; empty switches the sprint button off until
    // it is back above 0.4.
    engine::Slider* stamina = mainSlider.get();
    const float dt = engine::Time::deltaTime();
    if (stamina && stamina->value() < 1.f) {
        // The button switches at two different points: off at exactly 0, on above 0.4, and
        // unchanged in between. Without that gap it would flicker at an empty bar. At 0.2 a second
        // a full bar lasts 5 s of sprint; at 0.1 a second, reaching 0.4 from empty takes about 4
        // s.
        if (stamina->value() == 0.f) setSprintAllowed(false);
        if (stamina->value() > kSprintBackAbove) setSprintAllowed(true);
        // `runq` still holds the previous frame's answer here, so refilling begins one frame after
        // the sprint ends.
        if (ani1 <= 1.f && !runq) stamina->setValue(stamina->value() + kStaminaRefill * dt);
    }
    // Exactly 1 changes nothing: after a sprint, `runq` stays true and the bar neither drains nor
    // refills until the value drops below 1.
    if (ani1 < 1.f) runq = false;
    if (ani1 > 1.f) runq = true;
    if (stamina && ani1 > 1.f && runq) stamina->setValue(stamina->value() - kStaminaDrain * dt);
}

void thirdpe::lateUpdate() {
    // Whichever of the controller and this component updates first, a frozen crocodile stays put.
    if (frozen_)
        if (engine::ThirdPersonController* move = controller.get()) move->moveSpeed = 0.f;
}

void thirdpe::setSprintAllowed(bool allowed) {
    engine::TouchButton* button = kj.get();
    // update() asks again each frame while the bar is low; returning when nothing changes means
    // stopSprint() is called once per switch-off.
    if (!button || button->pressBindingEnabled() == allowed) return;
    button->setPressBindingEnabled(allowed);
    // A sprint held when stamina runs out ends with it, as if the button had been let go.
    if (!allowed)
        if (engine::ThirdPersonController* move = controller.get()) move->stopSprint();
}

void thirdpe::onTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "water") swim = true;
    crocanicontrol* anim = crocanicontrol::cro.get();
    // `col` belongs to the rig, which therefore has to hear the contact before this component
    // does.
    if (!anim || !anim->col) return;
    // The jaws' window may still be open from the meal that started the hold: one victim a hold.
    if (anim->enemykil) return;
    if (!victimFor(tag)) return;
    // The tagged volume is a child of the victim, and it is the parent that gets eaten. A volume
    // without a parent is ignored.
    if (engine::Object* victim = other.object().parent()) eat(*victim, tag);
}

void thirdpe::eat(engine::Object& victim, std::string_view tag) {
    // Dereferenced unchecked: the caller must already have found the tag in the victim table, as
    // onTriggerEnter() does.
    const Victim& kind = *victimFor(tag);
    state::Wallet::pay(20);
    contracts::PlayFeedback::meal(victim.transform().position(), 20);
    victim.setActive(false);
    // A rig with fewer carcass objects shows none for this victim, but the meal still counts.
    if (static_cast<size_t>(kind.carcass) < civls.size())
        setActive(civls[static_cast<size_t>(kind.carcass)], true);
    crocanicontrol* anim = crocanicontrol::cro.get();
    if (anim) anim->bite1();
    if (engine::Canvas* controls = mobile.get()) controls->setEnabled(false);

    const char* followUp = "bitef";
    if (engine::Prefs::getInt(keys::kEnv) == state::kEnvJungle && kind.counter) {
        // Must be tested before the counter goes up. Jungle level 2 wants one chicken and one cow,
        // so `a` starts at 2: the first chicken finds 0 < 1 and makes it 1, a second finds 1 < 1
        // false and leaves it. The HUD shows the new number only when the hold ends.
        if (const JungleLevel* l = jungleLevel(levelOf(state::kEnvJungle)))
            if (engine::Prefs::getInt(kind.counter) < quotaOf(*l, kind.counter)) a -= 1;
        engine::Prefs::setInt(kind.counter, engine::Prefs::getInt(kind.counter) + 1);
        followUp = "bitef_env3";
    }
    invoke(followUp, crocanicontrol::kBiteHold);
    if (anim) {
        anim->collides();
        // From here until the flag is cleared, update() holds the crocodile still and
        // onTriggerEnter() refuses further victims.
        anim->enemykil = true;
    }
}

void thirdpe::onTriggerStay(engine::Collider& other) {
    if (other.object().tag() != "water") return;
    crocanicontrol* anim = crocanicontrol::cro.get();
    engine::AudioSource* s = swim1.get();
    if (anim && anim->ani1 > 0.2f) {
        setActive(swim3, true);
        if (s && !s->isPlaying()) s->play();
        if (engine::AudioSource* w = walk1.get()) w->stop();
        if (engine::AudioSource* w = walk2.get()) w->stop();
        water111 = true;
    } else {
        // Standing still in water silences the stream and the swimming sound but leaves `water111`
        // as it was; onTriggerExit() clears it.
        setActive(swim3, false);
        if (s) s->stop();
    }
}

void thirdpe::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != "water") return;
    swim = false;
    if (engine::AudioSource* s = swim1.get()) s->stop();
    setActive(swim3, false);
    water111 = false;
}

void thirdpe::hideCarcasses() {
    if (engine::Scenes::activeName() == state::scenes::kWaterLevel) return;
    // Clears every slot, so nothing has to remember which carcass the last meal showed.
    for (const engine::ObjectRef& body : civls)
        setActive(body, false);
}

void thirdpe::writeRemaining() {
    if (engine::Prefs::getInt(keys::kEnv) != state::kEnvWater) setDecimal(valus, a);
}

void thirdpe::bitef() {
    if (crocanicontrol* anim = crocanicontrol::cro.get()) anim->bite1false();
    hideCarcasses();
    // Here `a` falls with each kill, unlike for Jungle animals, whose share eat() has already
    // taken off.
    a -= 1;
    kills += 1;
    if (engine::Canvas* controls = mobile.get()) controls->setEnabled(true);
    HealthRefil();
    if (win1) {
        writeRemaining();
        // On Beach level 1 `b` is 2, so the second meal brings `kills` to 2 and reports the win.
        // `win` keeps it from being reported twice.
        if (!win && kills == b) {
            if (contracts::LevelResult* result = contracts::LevelResult::running()) result->EndCanWin();
            win = true;
        }
    }
}

void thirdpe::bitef_env3() {
    if (crocanicontrol* anim = crocanicontrol::cro.get()) anim->bite1false();
    hideCarcasses();
    const int level = levelOf(state::kEnvJungle);
    if (const JungleLevel* l = jungleLevel(level)) {
        auto reportWin = [this] {
            if (contracts::LevelResult* result = contracts::LevelResult::running()) result->EndCanWin();
            win = true;
        };
        if (level == 1) {
            if (jungleWon(*l) && !win) reportWin();
        } else {
            engine::Log::info("Inside 2 leevel detected");
            if (jungleWon(*l)) {
                engine::Log::info("WIn Issue detected");
                // Outside level 1 the quotas stay met when more animals are eaten, so without this
                // check each later meal would report the win again.
                if (!win) {
                    engine::Log::info("If fbcdh WIn Issue detected");
                    reportWin();
                }
            }
        }
    }
    if (engine::Canvas* controls = mobile.get()) controls->setEnabled(true);
    HealthRefil();
    if (win1) writeRemaining();
}

void thirdpe::HealthRefil() {
    contracts::LevelDirector::changeHealth(0.1f);
}

void thirdpe::HealthDamage() {
    contracts::LevelDirector::changeHealth(-0.2f);
    contracts::PlayFeedback::hitTaken(0.2f);
}

void thirdpe::HealthDamageBySnake(float dam_) {
    // `dam_` is a positive amount: it is negated for the bar and passed unchanged to the hit
    // feedback.
    contracts::LevelDirector::changeHealth(-dam_);
    contracts::PlayFeedback::hitTaken(dam_);
}

}  // namespace game
