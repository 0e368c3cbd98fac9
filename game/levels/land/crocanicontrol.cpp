/*
 * Turns contacts and calls from game code into animator parameters and into short-lived flags that
 * other classes read. A victim's contact raises col and an attack raises Attack_, and each is
 * dropped by a delayed call; collides() schedules only the clearing of enemykil. The animator is
 * looked up in start(), so before that the animation calls have no effect.
 */
#include "game/levels/land/crocanicontrol.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/physics/collider.h"
#include "game/contracts/play_feedback.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/scene_names.h"

namespace game {

engine::Ref<crocanicontrol> crocanicontrol::cro;
SNAPMIRE_RESET_WITH_PROCESS(crocanicontrol::cro);

namespace {

constexpr std::array<std::string_view, 13> kVictimTags = {"civil1", "civil2",  "civil3", "civil4", "civil5",
                                                          "civil6", "chicken", "horse",  "stag",   "cow",
                                                          "sheep",  "goat",    "zebra"};
}  // namespace

bool crocanicontrol::isVictimTag(std::string_view tag) {
    for (std::string_view t : kVictimTags)
        if (t == tag) return true;
    return false;
}

void crocanicontrol::onCreate() {
    // Each new rig overwrites the reference, so the last one created wins.
    cro = this;
    publishAsCurrent();
}

void crocanicontrol::start() {
    OnlyOnce_ = false;
    animator = object().get<engine::Animator>();
    m_Collider = object().get<engine::Collider>();
}

void crocanicontrol::update() {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    if (ani1 > 0.f) anim->setFloat("Blend", ani1);
    if (ani1 == 0.f) {
        anim->setFloat("Blend", 0.f);
        return;
    }
    if (thirdpe* land = thirdpe::th.get()) anim->setBool("swim", land->swim);
}

void crocanicontrol::onTriggerEnter(engine::Collider& other) {
    // Further contacts are ignored while one is being reported or eaten, so the 0.5 s window is
    // not extended by a second victim.
    if (col || enemykil) return;
    if (!isVictimTag(other.object().tag())) return;
    col = true;
    // The delayed method is given by name, so renaming it means changing this string too.
    invoke("coloff", kContactWindow);
}

void crocanicontrol::coloff() {
    col = false;
}

void crocanicontrol::bite1() {
    if (engine::Animator* anim = animator.get()) anim->setBool("bite", true);
}

void crocanicontrol::bite1false() {
    if (engine::Animator* anim = animator.get()) anim->setBool("bite", false);
}

void crocanicontrol::collides() {
    invoke("enemykilloff", kBiteHold);
}

void crocanicontrol::enemykilloff() {
    enemykil = false;
}

void crocanicontrol::AttackCroco() {
    if (!object().activeInHierarchy()) return;
    engine::Animator* anim = animator.get();
    if (anim && anim->isInState("walkBite")) return;
    // A repeated press neither restarts the animation nor lengthens the window.
    if (Attack_) return;
    if (anim) anim->setTrigger("Attack");
    contracts::PlayFeedback::bite();
    Attack_ = true;
    invoke("MakeAttackFalse", kAttackWindow);
}

void crocanicontrol::MakeAttackFalse() {
    Attack_ = false;
    // Cleared together with the window, so the next attack can hit again.
    Once_ = false;
}

void crocanicontrol::death() {
    const std::string& scene = engine::Scenes::activeName();
    engine::Animator* anim = animator.get();
    if (scene == state::scenes::kLandLevel) {
        if (anim) anim->setBool("death", true);
    } else if (scene == state::scenes::kWaterLevel && !OnlyOnce_) {
        // Setting a bool again changes nothing, but a trigger would fire anew on each call, so
        // only this branch needs a latch.
        OnlyOnce_ = true;
        if (anim) anim->setTrigger("SwimDeath");
    }
}

void crocanicontrol::deathoff() {
    if (engine::Animator* anim = animator.get()) anim->setBool("death", false);
}

}  // namespace game
