/*
 * Chooses between biting, chasing and waiting by the distance to the player, after first checking
 * whether the health bar is empty. Subclasses supply animations, coins and the kind of harm
 * through virtual methods. Bites reach the player through its thirdpe component, while the
 * player's hits are read from the attack flags of the current crocanicontrol rig. The bar's fill
 * is the only health value kept, so without a bar update() does nothing.
 */
#include "game/levels/land/land_predator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/contracts/play_feedback.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

void LandPredator::start() {
    anim_ = object().get<engine::Animator>();
    agent_ = object().get<engine::NavAgent>();
    if (!Player_)
        if (engine::Engine* e = engine::Engine::current()) Player_ = e->world().findWithTag("Player");
    if (engine::Image* bar = health_.get()) bar->setFillAmount(1.f);
    CountTime_ = DelayinAttack_;
}

bool LandPredator::dead() const {
    engine::Image* bar = health_.get();
    return bar && bar->fillAmount() <= 0.f;
}

void LandPredator::update() {
    engine::Image* bar = health_.get();
    if (!bar) return;
    if (bar->fillAmount() <= 0.f) {
        // Runs every frame while the bar is empty; the tag check in die() keeps the payment to
        // one.
        die();
        return;
    }
    engine::Object* player = Player_.get();
    if (!player) return;
    engine::NavAgent* agent = agent_.get();
    const engine::Vec3 target = player->transform().position();
    // Read once: turning does not move the predator (its agent moves it in the physics step).
    const engine::Vec3 at = transform().position();
    Distance_ = glm::distance(at, target);

    if (Distance_ <= AttackingDistance_) {
        if (agent) agent->speed = 0.f;
        turnTowards(at, target);
        CountTime_ += engine::Time::deltaTime();
        if (CountTime_ >= DelayinAttack_) {
            CountTime_ = 0.f;
            play(0);
            attackAnimation();
            // The cause is noted before the damage is dealt, so it is already known if this bite
            // empties the player's bar.
            contracts::LossCause::noteHarm(harm());
            if (thirdpe* croc = player->get<thirdpe>()) croc->HealthDamageBySnake(DamageToPlayer_);
        }
        crocanicontrol* rig = crocanicontrol::cro.get();
        if (rig && rig->Attack_ && !rig->Once_) {
            // Claimed before the damage, so when several predators are in range only the first one
            // updated takes this attack's hit.
            rig->Once_ = true;
            Damage();
        }
    } else if (Distance_ <= MovingDistance_) {
        // The bite timer is left alone here: with 1.5 of 2 s counted, a player who steps out and
        // returns is bitten after 0.5 s more.
        if (agent) agent->speed = chaseSpeed_;
        Idle_ = false;
        turnTowards(at, target);
        if (agent) agent->setDestination(target);
        moveAnimation();
    } else if (!Idle_) {
        // Refilled once the player is far away, so the next encounter opens with a bite at once.
        CountTime_ = DelayinAttack_;
        if (agent) agent->speed = 0.f;
        // A false result makes this branch run again on the next frame.
        Idle_ = idleAnimation();
    }
}

void LandPredator::LookTowardsTarget() {
    engine::Object* player = Player_.get();
    if (!player) return;
    turnTowards(transform().position(), player->transform().position());
}

void LandPredator::turnTowards(engine::Vec3 at, engine::Vec3 target) {
    engine::Vec3 to = target - at;
    to.y = 0.f;  // turn about the vertical only, so the body stays upright on slopes
    if (glm::dot(to, to) < 1e-6f) return;
    const engine::Quat goal = engine::lookRotation(glm::normalize(to));
    // At rate 4 and 60 frames a second this turns about 0.067 of the remaining angle; the clamp
    // stops a long frame from overshooting.
    const float t = std::clamp(lookingSpeed_ * engine::Time::deltaTime(), 0.f, 1.f);
    transform().setRotation(engine::slerp(transform().rotation(), goal, t));
}

void LandPredator::Damage() {
    engine::Image* bar = health_.get();
    // From a full bar, hits of 0.25 empty it in four. Death follows in the next update(), not
    // here.
    if (bar && bar->fillAmount() > 0.f) bar->setFillAmount(bar->fillAmount() - DamageAmount_);
    contracts::PlayFeedback::hitDealt(transform().position());
}

void LandPredator::die() {
    if (object().tag() == "Finish") return;
    if (engine::NavAgent* agent = agent_.get()) {
        agent->speed = 0.f;
        engine::destroy(agent);
    }
    // Marks the predator as dead, so later calls return at the top before paying again.
    object().setTag("Finish");
    afterDeath();
    // Paid into the balance alone: the loss panel does not count a land predator's coins.
    state::Wallet::addToBalance(coins());
    contracts::PlayFeedback::meal(transform().position(), coins());
    deathAnimation();
    play(1);
}

void LandPredator::play(size_t clip) {
    engine::AudioSource* source = sourc_.get();
    // A missing source, index or clip just means silence.
    if (!source || clip >= clips_.size() || !clips_[clip]) return;
    if (source->clip() != clips_[clip]) source->setClip(clips_[clip]);
    source->play();
}

void LandPredator::setTrigger(const char* name) {
    if (engine::Animator* anim = anim_.get()) anim->setTrigger(name);
}

bool LandPredator::inState(const char* name) const {
    engine::Animator* anim = anim_.get();
    return anim && anim->isInState(name);
}

}  // namespace game
