// The fleeing prey of the Water levels, one family of behaviours on waypoint path followers: fish,
// turtles, jellyfish, frogs, divers and whales. Every frame each measures its distance to the
// player's crocodile and flees faster within its flight distance, and asks its species manager
// whether its kind still counts toward the level's target: `Eatable` (a target, with a minimap
// marker) while the counter is above 0, `NotEatable` (mere food) once it is 0.
//
// Whales (and the dolphins of level 7, which use the same behaviour) are not eaten by contact:
// the crocodile's attack window hurts them, shown on their health image, until they die.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class MinimapMarker;
class PathFollower;
class Transform;
}  // namespace engine

namespace game {

class FishManager;
class TurtleManager;
class JellyManager;
class FrogManager;
class DiverManager;
class WhaleManager;
class ChrocodileController;

enum class LifeType { Eatable = 0, NotEatable = 1 };

// The species manager among a creature's parents, looked up once (creatures never change manager).
template <class Manager>
class SpeciesLink {
  public:
    Manager* get(const engine::Component& self) const {
        if (!searched_) {
            manager_ = self.object().getInParent<Manager>(true);
            searched_ = manager_.get() != nullptr;
        }
        return manager_.get();
    }

  private:
    mutable engine::Ref<Manager> manager_;
    mutable bool searched_ = false;
};

// What every member shares: the player, its follower, the flight distance and the target status.
class WaterPrey : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim_;
    // Flight distance (units): at this distance or nearer it flees.
    float RunningDistance_ = 10.f;
    // Distance to the player measured this frame.
    float CountDistance_ = 0.f;
    engine::ObjectRef Player_;
    engine::Ref<engine::PathFollower> sp_;
    LifeType Life_ = LifeType::Eatable;

    void start() override;

  protected:
    // The species counter of the nearest manager among the parents; 0 without one.
    virtual int speciesCounter() const = 0;
    // Target status from the species counter, with the minimap marker following it.
    void updateLife();
    void measure();
    void lockRoll();
    bool near() const { return CountDistance_ <= RunningDistance_; }
    void trigger(const char* name);
    void playback(float speed);
    void scaleSpeed(float factor);
    void setSpeed(float speed);

    // The crocodile's controller on the player, looked up once.
    ChrocodileController* crocodile();

    engine::Ref<engine::MinimapMarker> marker_;
    engine::Ref<ChrocodileController> crocodile_;
};

// A fish, and the model of the family: doubles its path speed on entering flight, halves it on
// leaving.
class FishAI : public WaterPrey {
  public:
    bool Run_ = false;
    bool Swim_ = true;
    bool LockZRoation = true;
    void update() override;

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<FishManager> manager_;
};

class TurtleAI : public WaterPrey {
  public:
    bool Run_ = false;
    bool Swim_ = true;
    bool LockZRoation = true;
    void update() override;

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<TurtleManager> manager_;
};

// No flight state: near the crocodile it always swims at 4, far from it at 2.
class JellyFishAI : public WaterPrey {
  public:
    void update() override;

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<JellyManager> manager_;
};

// Swims its path, rests when told to while the player is far, sets off again on its jump timer,
// and flees at speed 7 whenever the player comes near.
class FrogAI : public WaterPrey {
  public:
    float DelayInJump_ = 15.f;
    bool Idle_ = false;
    bool Swim_ = true;
    bool LockZRoation = true;
    float TimeCount_ = 0.f;
    void update() override;
    void JumpNow();
    void StopHere();

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<FrogManager> manager_;
};

class DiverAI : public WaterPrey {
  public:
    enum Kind { Moving = 0, NotMoving = 1 };
    Kind DiverKind = Moving;
    bool Run_ = false;
    bool Swim_ = true;
    void start() override;
    void update() override;

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<DiverManager> manager_;
};

class WhaleAI : public WaterPrey {
  public:
    // Reach of the crocodile's bite.
    float AttackDistance_ = 8.f;
    bool Run_ = false;
    bool Swim_ = true;
    bool LockZRoation = true;
    // Health, the fill amount 0 to 1.
    engine::Ref<engine::Image> health_;
    float damageAmount_ = 0.1f;
    // A hit was just taken; cleared 0.1 s later.
    bool onlyOnce = false;
    void start() override;
    void update() override;
    void Damage();
    void MakeOnlyOnceFalse() { onlyOnce = false; }

    static constexpr float kHitGuard = 0.1f;
    static constexpr float kRemoveAfter = 10.f;

  protected:
    int speciesCounter() const override;

  private:
    SpeciesLink<WhaleManager> manager_;
};

}  // namespace game
