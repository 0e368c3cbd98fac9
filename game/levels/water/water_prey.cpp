/*
 * Gives the prey their shared senses and their separate ways of fleeing. In update each species
 * refreshes its target status from its manager's counter and measures the distance to the player;
 * near() then decides between calm and flight. Most species change only on crossing the flight
 * distance, with Run_ and Swim_ as an opposed pair, while jellyfish and frogs set their speed
 * outright each frame. Movement belongs to the path follower, which this code speeds up, pauses or
 * resumes. Whales add health and a death that lowers their own counter.
 */
#include "game/levels/water/water_prey.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/kits/path_follower/path_follower.h"
#include "engine/ui/image.h"
#include "game/levels/water/chrocodile_controller.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/species_managers.h"

namespace game {

// ---- Shared rules.

void WaterPrey::start() {
    if (engine::Object* player = engine::findWithTag("Player")) Player_ = player;
    sp_ = object().get<engine::PathFollower>();
    marker_ = object().get<engine::MinimapMarker>();
}

ChrocodileController* WaterPrey::crocodile() {
    if (!crocodile_.get())
        if (engine::Object* p = Player_.get()) crocodile_ = p->get<ChrocodileController>();
    return crocodile_.get();
}

// Runs each frame, so when the counter drops from 1 to 0 the creature turns NotEatable and loses
// its marker at its next update.
void WaterPrey::updateLife() {
    const int counter = speciesCounter();
    Life_ = counter <= 0 ? LifeType::NotEatable : LifeType::Eatable;
    if (engine::MinimapMarker* m = marker_.get()) m->setEnabled(counter > 0);
}

// The follower keeps the frame of the creature's parent, so the world pose read through it costs
// no walk up the tree; without a follower (an eaten fish) the transform answers the same.
void WaterPrey::measure() {
    // Without a player the distance keeps its last value; it begins at 0, which near() counts as
    // close.
    if (engine::Object* p = Player_.get()) {
        const engine::PathFollower* f = sp_.get();
        const engine::Vec3 at = f ? f->worldPosition() : transform().position();
        CountDistance_ = glm::distance(at, p->transform().position());
    }
}

// Keeps pitch and yaw and clears only the roll. The result is written back through the follower
// when there is one, the same route it was read by.
void WaterPrey::lockRoll() {
    engine::PathFollower* f = sp_.get();
    const engine::Vec3 e = engine::toEuler(f ? f->worldRotation() : transform().rotation());
    if (e.z == 0.f) return;
    const engine::Quat upright = engine::fromEuler({e.x, e.y, 0.f});
    if (f)
        f->setWorldRotation(upright);
    else
        transform().setRotation(upright);
}

void WaterPrey::trigger(const char* name) {
    if (engine::Animator* a = anim_.get()) a->setTrigger(name);
}

void WaterPrey::playback(float speed) {
    if (engine::Animator* a = anim_.get()) a->setSpeed(speed);
}

// Multiplies the current speed, so calls must come in pairs of 2 and 0.5: 3 becomes 6 in flight
// and 3 again after it. An unpaired call would change the speed for good.
void WaterPrey::scaleSpeed(float factor) {
    if (engine::PathFollower* f = sp_.get()) f->changeSpeed(f->speed() * factor);
}

// Sets an absolute speed, so unlike scaleSpeed it can be repeated every frame without building up.
void WaterPrey::setSpeed(float speed) {
    if (engine::PathFollower* f = sp_.get()) f->changeSpeed(speed);
}

// ---- Fish.

int FishAI::speciesCounter() const {
    const FishManager* m = manager_.get(*this);
    return m ? m->NumberOfFishesToEat : 0;
}

void FishAI::update() {
    if (LockZRoation) lockRoll();
    updateLife();
    measure();
    // Testing both flags makes this run once per approach; otherwise the speed would double on
    // every frame spent near. A distance of exactly 10 already counts as near.
    if (near() && !Run_ && Swim_) {
        Run_ = true;
        Swim_ = false;
        trigger("Run");
        playback(1.5f);
        scaleSpeed(2.f);
    } else if (!near() && Run_ && !Swim_) {
        Run_ = false;
        Swim_ = true;
        playback(1.f);
        trigger("Swim");
        scaleSpeed(0.5f);
    }
}

// ---- Turtle.

int TurtleAI::speciesCounter() const {
    const TurtleManager* m = manager_.get(*this);
    return m ? m->NumberofTurtlesToEat : 0;
}

void TurtleAI::update() {
    if (LockZRoation) lockRoll();
    updateLife();
    measure();
    if (near() && !Run_ && Swim_) {
        Run_ = true;
        Swim_ = false;
        // No trigger here: the same animation just plays at double rate in flight.
        playback(2.f);
        scaleSpeed(2.f);
    } else if (!near() && Run_ && !Swim_) {
        Run_ = false;
        Swim_ = true;
        playback(1.f);
        scaleSpeed(0.5f);
    }
}

// ---- Jellyfish.

int JellyFishAI::speciesCounter() const {
    const JellyManager* m = manager_.get(*this);
    return m ? m->NumberofJellyFishesToEat : 0;
}

void JellyFishAI::update() {
    updateLife();
    measure();
    // Needs no flags, because both branches assign fixed values and repeating them changes
    // nothing.
    if (near()) {
        playback(1.f);
        setSpeed(4.f);
    } else {
        playback(0.5f);
        setSpeed(2.f);
    }
}

// ---- Frog.

int FrogAI::speciesCounter() const {
    const FrogManager* m = manager_.get(*this);
    return m ? m->NumberofFrogsToEat : 0;
}

void FrogAI::update() {
    TimeCount_ += engine::Time::deltaTime();
    // The timer runs in any state and restarts even if JumpNow then refuses, so a resting frog may
    // wait anything up to DelayInJump_ before it sets off.
    if (TimeCount_ > DelayInJump_) {
        TimeCount_ = 0.f;
        JumpNow();
    }
    if (LockZRoation) lockRoll();
    updateLife();
    measure();
    engine::PathFollower* f = sp_.get();
    if (near()) {
        engine::Animator* a = anim_.get();
        // The state is checked first so that the trigger is not set again while the frog already
        // swims.
        if (a && !a->isInState("FrogSwim")) a->setTrigger("Swim");
        playback(2.f);
        if (f) {
            // The follower may be disabled or paused by now, so flight enables it before setting
            // the speed and resuming.
            if (!f->enabled()) f->setEnabled(true);
            f->changeSpeed(7.f);
            f->resume();
        }
        if (Idle_ && !Swim_) {
            Idle_ = false;
            Swim_ = true;
        }
    } else {
        // Far away only speed and playback are reset; a resting frog stays paused and its flags
        // stay as they are.
        setSpeed(4.f);
        playback(1.f);
    }
}

void FrogAI::JumpNow() {
    // Only a resting frog can jump. The flags are left alone here and return to swimming when the
    // player comes near in update.
    if (!Idle_ || Swim_) return;
    if (engine::PathFollower* f = sp_.get()) {
        if (!f->enabled()) f->setEnabled(true);
        f->resume();
    }
    trigger("Swim");
}

void FrogAI::StopHere() {
    // Uses the distance from the latest update, so a frog in flight ignores the order to rest.
    if (CountDistance_ <= RunningDistance_) return;
    Idle_ = true;
    Swim_ = false;
    trigger("Idle");
    if (engine::PathFollower* f = sp_.get()) f->pause();
}

// ---- Diver.

int DiverAI::speciesCounter() const {
    const DiverManager* m = manager_.get(*this);
    return m ? m->NumberofDiversToEat : 0;
}

void DiverAI::start() {
    // Must come first: it fetches the follower that a diver at rest pauses below.
    WaterPrey::start();
    if (DiverKind == NotMoving) {
        trigger("DiverIdle");
        if (engine::PathFollower* f = sp_.get()) f->pause();
    } else {
        trigger("DiverSwimming");
    }
}

void DiverAI::update() {
    measure();
    updateLife();
    const bool close = near();
    if (DiverKind == Moving) {
        // Swim_ here means "not fleeing"; a NotMoving diver starts with it true although its
        // follower is paused.
        if (close && !Run_ && Swim_) {
            Run_ = true;
            Swim_ = false;
            playback(2.f);
            scaleSpeed(2.f);
        } else if (!close && Run_ && !Swim_) {
            Run_ = false;
            Swim_ = true;
            playback(1.f);
            scaleSpeed(0.5f);
        }
        return;
    }
    engine::PathFollower* f = sp_.get();
    if (close) {
        if (f && !f->enabled()) f->setEnabled(true);
        if (!Run_ && Swim_) {
            Run_ = true;
            Swim_ = false;
            playback(2.f);
            trigger("DiverSwimming");
            scaleSpeed(2.f);
            // A NotMoving diver travels its path only during flight: it resumes on entering and is
            // paused again on leaving, where it stands.
            if (f) f->resume();
        }
    } else if (Run_ && !Swim_) {
        Run_ = false;
        Swim_ = true;
        playback(1.f);
        trigger("DiverIdle");
        scaleSpeed(0.5f);
        if (f) f->pause();
    }
}

// ---- Whale (and dolphin).

int WhaleAI::speciesCounter() const {
    const WhaleManager* m = manager_.get(*this);
    return m ? m->NumberofWhalesToEat : 0;
}

void WhaleAI::start() {
    WaterPrey::start();
    if (engine::Image* h = health_.get()) h->setFillAmount(1.f);
}

void WhaleAI::update() {
    if (LockZRoation) lockRoll();
    updateLife();
    measure();
    // Only objects tagged "Whale" get the Run and Swim triggers. Damage replaces the tag with
    // "Finish", so a dying whale no longer receives triggers that would compete with "Death".
    const bool whale = object().compareTag("Whale");
    if (near() && !Run_ && Swim_) {
        Run_ = true;
        Swim_ = false;
        if (whale) trigger("Run");
        playback(1.5f);
        scaleSpeed(2.f);
    } else if (!near() && Run_ && !Swim_) {
        Run_ = false;
        Swim_ = true;
        playback(1.f);
        if (whale) trigger("Swim");
        scaleSpeed(0.5f);
    }

    engine::Image* h = health_.get();
    ChrocodileController* croc = crocodile();
    if (croc && h && CountDistance_ <= AttackDistance_ && h->fillAmount() > 0.f && croc->Attack_ &&
        !onlyOnce) {
        // Raised before the hit so that an open attack window costs 0.1 health at most once per
        // 0.1 s; a full bar takes about ten hits.
        onlyOnce = true;
        Damage();
        croc->WhaleDamage(object());
        invoke("MakeOnlyOnceFalse", kHitGuard);
    }
}

void WhaleAI::Damage() {
    engine::Image* h = health_.get();
    if (!h) return;
    h->setFillAmount(h->fillAmount() - damageAmount_);
    if (h->fillAmount() > 0.f || object().compareTag("Finish")) return;

    // Called while the creature still has its original tag, which is replaced only below.
    if (ChrocodileController* croc = crocodile()) croc->WhaleDeath(object());
    if (WhaleManager* m = manager_.get(*this)) --m->NumberofWhalesToEat;
    // Read before the tag is overwritten, because the playback speed chosen further down depends
    // on it.
    const bool whale = object().compareTag("Whale");
    object().setTag("Finish");
    if (engine::PathFollower* f = sp_.get()) {
        // Stops the swim along the path, so the body stays put while the death animation plays.
        f->stop();
        engine::destroy(f, 0.01f);
    }
    playback(whale ? 1.f : 0.3f);
    trigger("Death");
    engine::destroy(&object(), kRemoveAfter);
}

}  // namespace game
