/*
 * Turns stick and button input into the crocodile's motion, animation and meals. Each frame
 * update() steers, pitches and sets MoveSpeed_ from the flags the buttons leave behind; each
 * physics step push() turns that speed into body velocity along the nose. Touching prey starts
 * eat(), which raises Eating and so blocks steering and the climb and dive buttons until the
 * delayed StopAnimationFunc() lowers it. Bites, kills and cage hits go out from here as coins,
 * feedback and health changes.
 */
#include "game/levels/water/chrocodile_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "game/contracts/level_result.h"
#include "game/contracts/loss_cause.h"
#include "game/contracts/play_feedback.h"
#include "game/contracts/player_crocodile.h"
#include "game/levels/water/prey_counter.h"
#include "game/levels/water/species_managers.h"
#include "game/levels/water/water_prey.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;

namespace {

// Prefers the component on the given object and falls back to the current player; callers still
// test the result for null.
contracts::PlayerCrocodile* playerOf(engine::Object& o) {
    if (auto* p = o.get<contracts::PlayerCrocodile>()) return p;
    return contracts::PlayerCrocodile::current();
}

}  // namespace

void ChrocodileController::start() {
    // Stored rigs 1 to 3 map to indices 0 to 2, so rig 2 reads animators[1]. Another number, or a
    // list that is too short, leaves the reference set by the scene author.
    const int m = engine::Prefs::getInt(keys::kMyPlayer);
    if (m >= 1 && m <= 3) {
        const size_t i = static_cast<size_t>(m - 1);
        if (i < animators.size()) anim_ = animators[i];
        if (i < mouths_.size()) Mouth_ = mouths_[i];
        if (i < manSpots_.size()) ManSpot_ = manSpots_[i];
    }
    // The time scale is global, so a value set before this level would otherwise carry over into
    // it.
    engine::Time::setTimeScale(1.f);
    source_ = object().get<engine::AudioSource>();
    body_ = object().get<engine::Rigidbody>();
    if (engine::Animator* a = anim_.get()) a->setSpeed(0.5f);
    if (engine::Object* splash = waterSplash_.get()) splash->setActive(false);
}

// The level result on the crocodile's own object, or the running one.
bool ChrocodileController::lost() {
    // The search repeats while the reference is empty, so a result that appears after start() is
    // still found.
    if (!result_.get()) {
        contracts::LevelResult* r = object().get<contracts::LevelResult>();
        result_ = r ? r : contracts::LevelResult::running();
    }
    contracts::LevelResult* r = result_.get();
    return r && r->LevelFail_;
}

// Without an animator this is false for each state, so the triggers that depend on a state are not
// fired.
bool ChrocodileController::inState(const char* state) const {
    engine::Animator* a = anim_.get();
    return a && a->isInState(state);
}

void ChrocodileController::setTrigger(const char* trigger) {
    if (engine::Animator* a = anim_.get()) a->setTrigger(trigger);
}

void ChrocodileController::update() {
    if (lost()) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    engine::Animator* anim = anim_.get();
    engine::Object* splash = waterSplash_.get();

    if (Eating) {
        if (splash) splash->setActive(false);
    } else {
        const float h = engine::Input::getAxis("Horizontal");
        const float v = engine::Input::getAxis("Vertical");
        // Only full deflection starts a turning animation; a positive h plays the one named "Left".
        if (h >= 1.f) {
            // LeftBool_ makes the trigger fire once per turn: it is set only from "swim" and
            // cleared only after the animator has reached a left state. Without it a held stick
            // would fire again on each frame until the animation changed.
            if (!inState("LeftTurn") && inState("swim") && !LeftBool_) {
                LeftBool_ = true;
                setTrigger("LeftSwim");
            }
        } else if ((inState("LeftTurn") || inState("LeftStay")) && LeftBool_) {
            LeftBool_ = false;
            setTrigger("Swim");
        }
        if (h <= -1.f) {
            if (!inState("RightTurn") && inState("swim") && !RightBool_) {
                RightBool_ = true;
                setTrigger("RightSwim");
            }
        } else if ((inState("RightTurn") || inState("RightStay")) && RightBool_) {
            RightBool_ = false;
            setTrigger("Swim");
        }
        // Yaw follows the stick in proportion, even below the full deflection the animations need:
        // h = 0.5 gives 50 degrees per second at the default rate.
        t.rotate(engine::vec3::up, h * rotationSpeed * dt);
        if (anim) anim->setSpeed(v > 0.f ? 2.f : 0.5f);
        // Pulling back gives 0, not reverse; push() still adds the cruising speed.
        MoveSpeed_ = v >= 0.f ? v * maxSpeed_ : 0.f;

        if (Down_ && !Up_) {
            // Blending toward a point 4 units lower by dt * 0.5 sinks 2 units per second, on top
            // of what the pitched nose adds through push().
            t.setPosition(glm::mix(t.position(), t.position() - engine::Vec3(0.f, 4.f, 0.f), dt * 0.5f));
            t.rotate(engine::vec3::right, UpDownSpeed_ * dt);
            // Replaces the speed just taken from the stick, so a dive or climb moves forward even
            // with the stick at rest: 4.8 when maxSpeed_ is 8, 3 when it is 5.
            MoveSpeed_ = maxSpeed_ * 0.6f;
        } else if (Up_ && !Down_) {
            t.setPosition(glm::mix(t.position(), t.position() + engine::Vec3(0.f, 4.f, 0.f), dt * 0.5f));
            t.rotate(engine::vec3::right, -UpDownSpeed_ * dt);
            MoveSpeed_ = maxSpeed_ * 0.6f;
        } else if (!Up_ && !Down_) {
            // With neither button held the pitch eases back to level. Each frame covers dt * 0.6
            // of the remaining angle, so the motion slows as it gets there.
            const engine::Vec3 e = t.eulerAngles();
            t.setEulerAngles({engine::lerpAngle(e.x, 0.f, dt * 0.6f), e.y, 0.f});
        }
        if (splash) splash->setActive(MoveSpeed_ > 0.f);
    }

    // Yaw and pitch turns combined build up roll, which is removed here on each frame, during a
    // meal as well.
    engine::Vec3 e = t.eulerAngles();
    if (e.z != 0.f) t.setEulerAngles({e.x, e.y, 0.f});

    engine::Slider* bar = ChaseBar_.get();
    if (bar) {
        // An empty bar refills in about 20 s and a full one drains in about 10 s. maxSpeed_ is
        // written only while the bar moves, so a full or empty bar keeps the last value.
        if (!Chase_ && bar->value() < 1.f) {
            bar->setValue(bar->value() + dt * 0.05f);
            maxSpeed_ = 8.f;
        } else if (Chase_ && bar->value() > 0.f) {
            bar->setValue(bar->value() - dt * 0.1f);
            maxSpeed_ = 5.f;
        }
    }

    e = t.eulerAngles();
    // Limits pitch to 40 degrees either way, with 320 standing for -40. The 5-degree bands catch a
    // small overshoot: at 30 degrees per second a 0.02 s frame goes from 39.8 to 40.4 and is set
    // back to 40.
    if (e.x > 40.f && e.x < 45.f) t.setEulerAngles({40.f, e.y, e.z});
    if (e.x > 315.f && e.x < 320.f) t.setEulerAngles({320.f, e.y, e.z});

    // Runs after the flags have settled, so a climb or dive ended by a release, an attack or a
    // meal also leaves its animation.
    if (!Up_ && (inState("UpStay") || inState("Up"))) setTrigger("BackFromUp");
    if (!Down_ && (inState("DownStay") || inState("Down"))) setTrigger("BackFromDown");
}

// The crocodile cruises on every physics step, before play and after a win too: only a lost level
// or a meal stops the push, and the boost pushes even then.
void ChrocodileController::physicsStep() {
    if (!lost() && !Eating) push();
    // With boost held outside a meal this is the second push of the step. It sets the velocity
    // again and does not add to it, but MoveSpeed_ eases twice.
    if (speedchuk) push();
}

void ChrocodileController::push() {
    if (engine::Rigidbody* b = body_.get())
        b->setVelocity(transform().rotation() * engine::vec3::forward * (Speed_ + MoveSpeed_));
    // Between frames MoveSpeed_ drifts toward the cruising speed; the next update() overwrites it
    // unless the crocodile is eating.
    MoveSpeed_ = engine::lerp(MoveSpeed_, Speed_, engine::Time::deltaTime());
}

// Up and Down clear each other's flag, since update() moves only when exactly one is set. The
// trigger fires on a fresh press from "swim" only.
void ChrocodileController::Up() {
    if (Eating) return;
    if (inState("swim") && !Up_) setTrigger("UpSwim");
    Down_ = false;
    Up_ = true;
}

void ChrocodileController::Down() {
    if (Eating) return;
    if (inState("swim") && !Down_) setTrigger("DownSwim");
    Down_ = true;
    Up_ = false;
}

void ChrocodileController::ButtonReleased() {
    // A release during a meal can be ignored because eat() has already cleared both flags.
    if (Eating) return;
    Up_ = false;
    Down_ = false;
}

void ChrocodileController::speed_up() {
    speedchuk = true;
    Speed_ = 25.f;
}

void ChrocodileController::speed_down() {
    speedchuk = false;
    Speed_ = 5.f;
}

void ChrocodileController::SpeedUp(float delta) {
    MoveSpeed_ = delta >= 0.f ? maxSpeed_ * delta : 0.f;
}

void ChrocodileController::AttackFunc() {
    // A press inside the open window or during the meal animation is dropped, so repeated presses
    // cannot stretch the window.
    if (inState("TornBite") || Attack_) return;
    setTrigger("SwimBite");
    contracts::PlayFeedback::bite();
    // Ends a held climb, dive or turn; the button must be pressed again to resume it.
    Down_ = Up_ = LeftBool_ = RightBool_ = false;
    Attack_ = true;
    invoke("MakeAttackFalse", kAttackWindow);
}

// Ends a meal; eat() schedules it by name, so renaming it means changing that string too. Until it
// runs, Eating keeps steering off.
void ChrocodileController::StopAnimationFunc() {
    if (engine::Animator* a = anim_.get()) a->setSpeed(1.f);
    setTrigger("Swim");
    Eating = false;
}

void ChrocodileController::bloodAt(engine::Vec3 position, engine::Quat rotation, engine::Object* attachTo) {
    blood_.spray(Blood_, position, rotation, attachTo);
}

void ChrocodileController::MakeBloodGeneral() {
    if (engine::Object* mouth = Mouth_.get())
        bloodAt(mouth->transform().position(), mouth->transform().rotation(), mouth);
}

void ChrocodileController::playClip(size_t index) {
    engine::AudioSource* s = source_.get();
    if (!s || index >= clips_.size()) return;
    // The source is shared, so a new clip replaces the one set before it.
    s->setClip(clips_[index]);
    s->play();
}

// The first matching entry wins, so order matters if a tag is listed twice. The pointer leads into
// preyHolds and holds only while that list is unchanged.
const PreyHold* ChrocodileController::holdFor(const engine::Object& prey) const {
    for (const PreyHold& h : preyHolds)
        if (prey.compareTag(h.tag)) return &h;
    return nullptr;
}

void ChrocodileController::onTriggerEnter(engine::Collider& other) {
    engine::Object& o = other.object();
    if (const PreyHold* hold = holdFor(o)) {
        eat(o, *hold);
    } else if (o.compareTag("GlassCage")) {
        MakeBloodGeneral();
        // The cause is noted before the damage, so it is already on record if this hit ends the
        // level.
        contracts::LossCause::noteHarm(contracts::Harm::GlassCage);
        if (contracts::PlayerCrocodile* p = playerOf(object())) p->HealthDamage();
    }
}

// Runs the whole meal from one contact. The order matters: the prey is detached from its path and
// counted while still under its manager, and only then moved to the mouth and stripped of its
// behaviour.
void ChrocodileController::eat(engine::Object& prey, const PreyHold& hold) {
    Eating = true;
    MoveSpeed_ = 0.f;
    Down_ = Up_ = LeftBool_ = RightBool_ = false;

    // The bite, on the chosen rig.
    if (engine::Animator* a = anim_.get())
        if (auto* bite = a->object().get<engine::AudioSource>()) bite->play();

    // A follower left running would go on moving the prey along its path and out of the mouth.
    if (auto* follower = prey.get<engine::PathFollower>()) {
        follower->stop();
        engine::destroy(follower);
    }
    if (auto* collider = prey.get<engine::Collider>()) {
        // Disabling comes first so that contacts end at once, whenever the destroy takes effect.
        collider->setEnabled(false);
        engine::destroy(collider);
    }
    state::Wallet::pay(kPreyCoins);
    contracts::PlayFeedback::meal(prey.transform().position(), kPreyCoins);

    // Count toward the target, or heal once the kind no longer counts. The species manager among
    // the prey's parents counts it as its kind requires.
    WaterPrey* behaviour = prey.get<WaterPrey>();
    if (behaviour && behaviour->Life_ == LifeType::NotEatable) {
        if (contracts::PlayerCrocodile* p = playerOf(object())) p->HealthRefil();
    } else if (behaviour) {
        if (PreyCounter* m = prey.getInParent<PreyCounter>(true)) m->countEaten();
    }

    // Into the mouth (a diver to the diver point).
    engine::Object* point = hold.diverSpot ? ManSpot_.get() : Mouth_.get();
    if (point) {
        prey.setParent(nullptr);
        prey.setParent(point);
        // The held pose is relative to the mouth or diver point, so it is set after attaching.
        prey.transform().setLocalEulerAngles(hold.euler);
        prey.transform().setLocalPosition(hold.position);
    }
    // A negative clip index means this prey has no sound of its own.
    if (hold.clip >= 0) playClip(static_cast<size_t>(hold.clip));
    if (behaviour) engine::destroy(behaviour);
    // Its own animator, or its model's.
    if (auto* a = prey.getInChildren<engine::Animator>(true)) engine::destroy(a);

    setTrigger("TornBite");
    if (engine::Animator* a = anim_.get()) a->setSpeed(0.9f);
    MakeBloodGeneral();
    // The prey goes at 3 s and control returns at 3.1 s, so the mouth is empty before steering
    // resumes.
    invoke("StopAnimationFunc", kMealTime);
    engine::destroy(&prey, kPreyHeld);
}

void ChrocodileController::onTriggerStay(engine::Collider& other) {
    engine::Object& o = other.object();
    if (!o.compareTag("Net")) return;
    if (auto* r = o.getInChildren<engine::MeshRenderer>(true)) r->setEnabled(true);
    // Contact with this one net also levels the crocodile, easing pitch toward 0 and dropping
    // roll.
    if (o.name() == "Side1 (4)") {
        engine::Transform& t = transform();
        const engine::Vec3 e = t.eulerAngles();
        t.setEulerAngles({engine::lerpAngle(e.x, 0.f, engine::Time::deltaTime()), e.y, 0.f});
    }
}

void ChrocodileController::onTriggerExit(engine::Collider& other) {
    engine::Object& o = other.object();
    if (!o.compareTag("Net")) return;
    if (auto* r = o.getInChildren<engine::MeshRenderer>(true)) r->setEnabled(false);
}

void ChrocodileController::WhaleDamage(engine::Object& whale) {
    bloodAt(whale.transform().position(), whale.transform().rotation(), nullptr);
    contracts::PlayFeedback::hitDealt(whale.transform().position());
    // Plays only when the source is idle, so quick bites do not restart the sound or cut off
    // another.
    if (engine::AudioSource* s = source_.get(); s && !s->isPlaying()) playClip(3);
    if (contracts::PlayerCrocodile* p = playerOf(object())) p->HealthRefil();
}

void ChrocodileController::SharkDamageBlood(engine::Object& target) {
    bloodAt(target.transform().position(), target.transform().rotation(), nullptr);
    contracts::PlayFeedback::hitDealt(target.transform().position());
}

void ChrocodileController::WhaleDeath(engine::Object& whale) {
    state::Wallet::pay(kWhaleCoins);
    contracts::PlayFeedback::meal(whale.transform().position(), kWhaleCoins);
    WaterPrey* behaviour = whale.get<WaterPrey>();
    // The coins are paid either way, but only a whale that still counts lowers the counter and
    // plays the clip.
    if (behaviour && behaviour->Life_ == LifeType::Eatable) {
        if (WhaleManager* m = whale.getInParent<WhaleManager>(true)) m->ReduceFishesCounter();
        playClip(4);
    }
}

void ChrocodileController::SharkDeath() {
    state::Wallet::pay(kSharkCoins);
    // No target is passed in, so the feedback is placed 2 units ahead of the crocodile.
    contracts::PlayFeedback::meal(transform().position() + transform().forward() * 2.f, kSharkCoins);
}

}  // namespace game
