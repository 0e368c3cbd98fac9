// The hunters of the Water levels: sharks (`SharkAI`) and hostile crocodiles (`CrocodileAI`). Once
// the level is live each turns toward the player's crocodile and swims straight at it; within its
// attack distance it bites at a fixed interval (blood on the crocodile, health bar - 0.2). The
// crocodile's attack window hurts it, shown on its health image; at 0 it dies, pays coins and
// lowers its kill counter, is tagged "Finish" and is removed 10 s later.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/contracts/loss_cause.h"
#include "game/levels/water/blood_pool.h"

namespace engine {
class Image;
class MinimapMarker;
class Transform;
}  // namespace engine

namespace game {

namespace contracts {
class LevelDirector;
}

class ChrocodileController;

class WaterPredator : public engine::Component {
  public:
    engine::ObjectRef Player_;
    float CountDistance_ = 0.f;
    // Reach within which it bites and can be hurt.
    float AttackDistance_ = 4.f;
    engine::Ref<engine::Animator> anim_;
    // Within reach and has already shown its anger.
    bool InAttackingArea_ = false;
    // A hit was just taken; cleared 1 s later.
    bool onlyOnce = false;
    // Seconds between bites.
    float AttackingDelayTime_ = 2.f;
    // Turning rate factor (per second).
    float lookingSpeed_ = 2.f;
    // Approach speed, units per second.
    float MovingSpeed_ = 4.f;
    // Health lost per hit.
    float damageAmount_ = 0.25f;
    float CountAttackingTime_ = 0.f;
    // Blood put on the player at each bite.
    engine::Prefab Blood_;
    // Health, the fill amount 0 to 1.
    engine::Ref<engine::Image> health_;
    engine::Ref<contracts::LevelDirector> manage_;
    // Deactivated whenever the predator is enabled.
    engine::ObjectRef Stone_;

    void start() override;
    void onEnable() override;
    void update() override;
    void LookTowardsTarget();
    void Damage();
    void MakeOnlyOnceFalse() { onlyOnce = false; }

    static constexpr float kHitGuard = 1.f;
    static constexpr float kRemoveAfter = 10.f;

  protected:
    // The kill counter of its manager; 0 without one.
    virtual int killCounter() = 0;
    virtual void lowerKillCounter() = 0;
    // The bite rule within reach.
    virtual void withinReach() = 0;
    virtual void outOfReach() = 0;
    virtual float deathPlayback() const = 0;
    virtual void paidAtDeath(ChrocodileController& croc) const;
    // What its bite is remembered as, should it empty the bar.
    virtual contracts::Harm harm() const = 0;

    void bite();
    // LookTowardsTarget from positions the caller has already read.
    void turnTowards(engine::Vec3 at, engine::Vec3 target);
    void trigger(const char* name);
    bool inState(const char* state) const;
    ChrocodileController* crocodile();
    // The kill counter's manager among the parents, looked up once.
    template <class Manager>
    Manager* manager();

    engine::Ref<engine::MinimapMarker> marker_;
    engine::Ref<ChrocodileController> crocodile_;
    engine::Ref<engine::Component> manager_;
    BloodPool blood_;
};

class SharkAI : public WaterPredator {
  public:
    void start() override;

  protected:
    int killCounter() override;
    void lowerKillCounter() override;
    void withinReach() override;
    void outOfReach() override;
    float deathPlayback() const override { return 0.2f; }
    contracts::Harm harm() const override { return contracts::Harm::Shark; }
};

class CrocodileAI : public WaterPredator {
  public:
    // A hostile crocodile pays this on top of the shark's reward.
    static constexpr int kExtraCoins = 150;

  protected:
    int killCounter() override;
    void lowerKillCounter() override;
    void withinReach() override;
    void outOfReach() override;
    float deathPlayback() const override { return 0.5f; }
    contracts::Harm harm() const override { return contracts::Harm::Crocodile; }
    void paidAtDeath(ChrocodileController& croc) const override;
};

}  // namespace game
