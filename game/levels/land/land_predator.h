// LandPredator: the hunting rule the hostile land crocodiles and the snakes share. It waits while
// the player is far, chases it on the navigation mesh within the moving distance, stops and bites
// at a fixed interval within the attacking distance, takes one hit per attack of the player, and
// dies once its health bar is empty, paying coins. CrocodileInForestAI and SnakeAI differ only in
// their animations, their coins and what happens to the body.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_agent.h"
#include "game/contracts/loss_cause.h"

namespace engine {
class Image;
}

namespace game {

class LandPredator : public engine::Component {
  public:
    // Within this distance of the player it stops and bites.
    float AttackingDistance_ = 2.f;
    // Within this distance (and beyond the attacking distance) it chases.
    float MovingDistance_ = 15.f;
    // Its distance to the player, measured every frame.
    float Distance_ = 0.f;
    // Seconds between two bites.
    float DelayinAttack_ = 2.f;
    // Fill its health bar loses per hit from the player.
    float DamageAmount_ = 0.25f;
    // Taken from the own object at start.
    engine::Ref<engine::Animator> anim_;
    // The player's crocodile; the object tagged "Player" when not set.
    engine::ObjectRef Player_;
    // Its health bar: full at start, dead at 0.
    engine::Ref<engine::Image> health_;
    // The bite timer; starts full so the first bite comes at once.
    float CountTime_ = 0.f;
    // Turning rate toward the player.
    float lookingSpeed_ = 4.f;
    // Health-bar damage of one bite to the player.
    float DamageToPlayer_ = 0.05f;
    bool Idle_ = false;
    // Taken from the own object at start.
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::AudioSource> sourc_;
    // 0: the bite, 1: the death.
    std::vector<engine::ClipRef> clips_;
    // The agent's speed while it chases (the level data tunes it per level).
    float chaseSpeed_ = 1.f;

    void start() override;
    void update() override;

    // Turns toward the player by lookingSpeed_ x frame time.
    void LookTowardsTarget();
    // A hit from the player: the health bar loses DamageAmount_.
    void Damage();

    bool dead() const;

  protected:
    // The kind's own animations and rules.
    virtual void attackAnimation() = 0;
    // The moving animation while it chases.
    virtual void moveAnimation() = 0;
    // The waiting animation; false when the kind stays out of the waiting state.
    virtual bool idleAnimation() = 0;
    virtual void deathAnimation() = 0;
    virtual int coins() const = 0;
    // What its bite is remembered as, should it empty the bar.
    virtual contracts::Harm harm() const = 0;
    // After the death: the crocodile's body is removed later, the snake's stays.
    virtual void afterDeath() {}

    void play(size_t clip);
    void setTrigger(const char* name);
    bool inState(const char* name) const;

  private:
    void die();
    // LookTowardsTarget from positions already read this frame.
    void turnTowards(engine::Vec3 at, engine::Vec3 target);
};

}  // namespace game
