/*
 * Lets predators hunt the player and be killed by it. In each frame of a live level, update()
 * turns a living predator towards the player and either moves it closer or calls withinReach(),
 * where the subclass decides when bite() is due. Harm the other way goes through Damage(), which
 * update() calls when the crocodile's attack is open. The killing hit pays, lowers the manager's
 * kill counter and schedules the removal. Shark and hostile crocodile share all this and differ in
 * counter, pay and the wait before their first bite.
 */
#include "game/levels/water/water_predators.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/ui/image.h"
#include "game/contracts/level_director.h"
#include "game/contracts/player_crocodile.h"
#include "game/levels/water/chrocodile_controller.h"
#include "game/levels/water/species_managers.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

void WaterPredator::start() {
    if (engine::Object* player = engine::findWithTag("Player")) Player_ = player;
    marker_ = object().get<engine::MinimapMarker>();
    if (engine::Image* h = health_.get()) h->setFillAmount(1.f);
}

void WaterPredator::onEnable() {
    if (engine::Object* stone = Stone_.get()) stone->setActive(false);
}

// Looked up on first use and kept; as long as nothing is found, the next call tries again. Null
// without a player.
ChrocodileController* WaterPredator::crocodile() {
    if (!crocodile_.get())
        if (engine::Object* p = Player_.get()) crocodile_ = p->get<ChrocodileController>();
    return crocodile_.get();
}

template <class Manager>
Manager* WaterPredator::manager() {
    // The cache is shared by all instantiations, so the cast below holds only while a predator
    // asks for one Manager type.
    if (!manager_.get()) manager_ = object().getInParent<Manager>(true);
    return static_cast<Manager*>(manager_.get());
}

void WaterPredator::trigger(const char* name) {
    if (engine::Animator* a = anim_.get()) a->setTrigger(name);
}

// False without an animator, so a shark that has none is not held back by its anger.
bool WaterPredator::inState(const char* state) const {
    engine::Animator* a = anim_.get();
    return a && a->isInState(state);
}

void WaterPredator::update() {
    engine::Image* h = health_.get();
    contracts::LevelDirector* director = manage_.get();
    // An empty health bar also stops a dead predator from moving or biting until it is removed.
    if (!h || h->fillAmount() <= 0.f || !director || !director->levelLive()) return;
    if (killCounter() > 0)
        if (engine::MinimapMarker* m = marker_.get()) m->setEnabled(true);
    engine::Object* player = Player_.get();
    if (!player) return;
    // Both positions once: turning does not move the predator, and the rest of the frame's rule
    // reads them again.
    const engine::Vec3 target = player->transform().position();
    const engine::Vec3 at = transform().position();
    turnTowards(at, target);
    CountDistance_ = glm::distance(at, target);
    if (CountDistance_ <= AttackDistance_) {
        withinReach();
        ChrocodileController* croc = crocodile();
        // Attack_ can stay open for many frames; without onlyOnce each of them would take
        // damageAmount_ again.
        if (croc && croc->Attack_ && !onlyOnce) {
            onlyOnce = true;
            Damage();
            croc->SharkDamageBlood(object());
            invoke("MakeOnlyOnceFalse", kHitGuard);
        }
    } else {
        transform().setPosition(engine::moveTowards(at, target, MovingSpeed_ * engine::Time::deltaTime()));
        InAttackingArea_ = false;
        outOfReach();
    }
}

void WaterPredator::LookTowardsTarget() {
    engine::Object* player = Player_.get();
    if (!player) return;
    turnTowards(transform().position(), player->transform().position());
}

void WaterPredator::turnTowards(engine::Vec3 at, engine::Vec3 target) {
    const engine::Vec3 to = target - at;
    // Below a distance of 0.0001 there is no usable direction to look in, so the rotation stays as
    // it is.
    if (glm::dot(to, to) < 1e-8f) return;
    const engine::Quat look = engine::lookRotation(to);
    // Turns by a share of the angle that is left, so the turn slows as it closes: speed 2 at 0.05
    // s a frame covers a tenth.
    transform().setRotation(
        engine::slerp(transform().rotation(), look, lookingSpeed_ * engine::Time::deltaTime()));
}

void WaterPredator::bite() {
    CountAttackingTime_ = 0.f;
    trigger("Attack");
    if (engine::Object* player = Player_.get())
        blood_.spray(Blood_, player->transform().position(), player->transform().rotation());
    engine::Object* p = Player_.get();
    contracts::PlayerCrocodile* croc = p ? p->get<contracts::PlayerCrocodile>() : nullptr;
    if (!croc) croc = contracts::PlayerCrocodile::current();
    // The cause is noted before health falls, so it is already in place if this bite is the last.
    contracts::LossCause::noteHarm(harm());
    if (croc) croc->HealthDamage();
}

void WaterPredator::paidAtDeath(ChrocodileController& croc) const {
    croc.SharkDeath();
}

void WaterPredator::Damage() {
    engine::Image* h = health_.get();
    if (!h) return;
    h->setFillAmount(h->fillAmount() - damageAmount_);
    // The Finish tag makes death happen once: a further hit before the removal pays and counts
    // nothing.
    if (h->fillAmount() > 0.f || object().compareTag("Finish")) return;
    object().setTag("Finish");
    if (engine::Animator* a = anim_.get()) a->setSpeed(deathPlayback());
    if (ChrocodileController* croc = crocodile()) paidAtDeath(*croc);
    lowerKillCounter();
    trigger("Death");
    engine::destroy(&object(), kRemoveAfter);
}

// ---- Shark.

void SharkAI::start() {
    WaterPredator::start();
    if (engine::Animator* a = anim_.get()) a->setSpeed(0.8f);
}

int SharkAI::killCounter() {
    const SharkManager* m = manager<SharkManager>();
    return m ? m->NumberofSharksToKill : 0;
}

void SharkAI::lowerKillCounter() {
    if (SharkManager* m = manager<SharkManager>()) --m->NumberofSharksToKill;
}

// First the anger; then a bite every AttackingDelayTime_ once the anger animation is over.
void SharkAI::withinReach() {
    if (!InAttackingArea_) {
        InAttackingArea_ = true;
        trigger("Anger");
        // Its cry, when the scene gave it a voice.
        if (auto* cry = object().get<engine::AudioSource>()) cry->play();
        return;
    }
    // Time runs on during the anger, so a long animation delays the bite only until it ends.
    // Leaving reach does not reset the count.
    CountAttackingTime_ += engine::Time::deltaTime();
    if (CountAttackingTime_ >= AttackingDelayTime_ && !inState("Anger")) bite();
}

void SharkAI::outOfReach() {
    if (!inState("Swim")) trigger("Swim");
}

// ---- Hostile crocodile.

int CrocodileAI::killCounter() {
    const CrocodileAIManager* m = manager<CrocodileAIManager>();
    return m ? m->NumberofCrocodilesToKill_ : 0;
}

void CrocodileAI::lowerKillCounter() {
    if (CrocodileAIManager* m = manager<CrocodileAIManager>()) --m->NumberofCrocodilesToKill_;
}

// No anger: the first bite comes on the first frame within reach.
void CrocodileAI::withinReach() {
    CountAttackingTime_ += engine::Time::deltaTime();
    if (CountAttackingTime_ >= AttackingDelayTime_) bite();
}

void CrocodileAI::outOfReach() {
    // Keeps the wait full while the player is away, which is what makes the first bite immediate;
    // bite() then empties it.
    CountAttackingTime_ = AttackingDelayTime_;
    if (!inState("swim")) trigger("Swim");
}

void CrocodileAI::paidAtDeath(ChrocodileController& croc) const {
    croc.SharkDeath();
    state::Wallet::pay(kExtraCoins);
}

}  // namespace game
