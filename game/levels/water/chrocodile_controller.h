// ChrocodileController: the player's swimming crocodile on the Water levels. The joystick turns it
// and sets its forward speed, held Up and Down buttons climb and dive, chase and boost change its
// speed and the attack button opens a short bite window that hurts whales, sharks and hostile
// crocodiles. Small prey is eaten by touching its trigger volume: carried in the mouth for 3 s,
// paid for in coins, and counted toward the level's target or, once its kind no longer counts,
// turned into health. Glass cages hurt on each fresh contact; nets show themselves while touched.
//
// It sits on the object tagged "Player" beside a Rigidbody, an AudioSource, a trigger collider (the
// mouth's reach) and the player-crocodile component whose health operations it uses.
#pragma once

#include <array>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "game/levels/water/blood_pool.h"
#include "game/levels/water/prey_hold.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
class Slider;
class Transform;
}  // namespace engine

namespace game {

namespace contracts {
class LevelResult;
}

class ChrocodileController : public engine::Component {
  public:
    // ---- Tuning and references, set by the scene author.
    // Forward speed added by the joystick, recomputed every frame (units per second).
    float MoveSpeed_ = 0.f;
    // The joystick's top forward speed; the chase rule writes 8 or 5.
    float maxSpeed_ = 5.f;
    // Cruising speed, always added; 25 while boost is held, 5 after it is released.
    float Speed_ = 5.f;
    // Degrees per second of yaw at full joystick deflection.
    float rotationSpeed = 100.f;
    // Degrees per second of pitch while Up or Down is held.
    float UpDownSpeed_ = 30.f;
    // One animation controller per rig, in rig order 1-3.
    std::vector<engine::Ref<engine::Animator>> animators;
    engine::Ref<engine::Animator> anim_;
    bool Down_ = false;
    bool Up_ = false;
    bool LeftBool_ = false;
    bool RightBool_ = false;
    bool Chase_ = false;
    // From a prey's contact until 3.1 s later.
    bool Eating = false;
    // The attack window, 0.5 s from the attack button.
    bool Attack_ = false;
    // The chase bar, 0 to 1.
    engine::Ref<engine::Slider> ChaseBar_;
    // One mouth point and one diver point per rig.
    std::vector<engine::ObjectRef> mouths_;
    std::vector<engine::ObjectRef> manSpots_;
    engine::ObjectRef Mouth_;
    engine::ObjectRef ManSpot_;
    // Blood effect, created at the mouth (or at a bitten creature) and destroyed after 3 s.
    engine::Prefab Blood_;
    // Shown while the crocodile is driven forward.
    engine::ObjectRef waterSplash_;
    // 0 diver eaten, 1 frog eaten, 2 turtle eaten, 3 whale bitten, 4 counted whale killed.
    std::array<engine::ClipRef, 5> clips_{};
    engine::Ref<engine::AudioSource> source_;
    // The boost button is held.
    bool speedchuk = false;
    // The prey it eats on contact, by tag, with how each is held.
    std::vector<PreyHold> preyHolds;

    void start() override;
    void update() override;
    void physicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // ---- Buttons.
    void Up();
    void Down();
    void ButtonReleased();
    void ChaseButtonPressed() { Chase_ = true; }
    void ChaseButtonUp() { Chase_ = false; }
    void speed_up();
    void speed_down();
    void SpeedUp(float delta);
    void AttackFunc();
    void MakeAttackFalse() { Attack_ = false; }
    void StopAnimationFunc();
    void MakeBloodGeneral();

    // ---- Called by whales, sharks and hostile crocodiles.
    void WhaleDamage(engine::Object& whale);
    void SharkDamageBlood(engine::Object& target);
    void WhaleDeath(engine::Object& whale);
    void SharkDeath();

    // Coins paid per eaten prey, per killed whale and per killed shark or crocodile.
    static constexpr int kPreyCoins = 30;
    static constexpr int kWhaleCoins = 100;
    static constexpr int kSharkCoins = 190;
    // Seconds of the attack window and of a meal (the prey itself goes after 3 s).
    static constexpr float kAttackWindow = 0.5f;
    static constexpr float kMealTime = 3.1f;
    static constexpr float kPreyHeld = 3.f;

    // The speed and the button, eating and attack flags, for a replay's comparison.
    void checksum(engine::StateHash& h) const override {
        for (float v : {MoveSpeed_, Speed_})
            h.add(v);
        for (bool v : {Down_, Up_, LeftBool_, RightBool_, Chase_, Eating, Attack_, speedchuk})
            h.add(v);
    }

  private:
    bool lost();
    bool inState(const char* state) const;
    void setTrigger(const char* trigger);
    const PreyHold* holdFor(const engine::Object& prey) const;
    void eat(engine::Object& prey, const PreyHold& hold);
    void push();
    void bloodAt(engine::Vec3 position, engine::Quat rotation, engine::Object* attachTo);
    void playClip(size_t index);
    engine::Ref<engine::Rigidbody> body_;
    BloodPool blood_;
    engine::Ref<contracts::LevelResult> result_;
};

}  // namespace game
