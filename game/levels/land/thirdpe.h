// thirdpe: the land-level game rules of the player's crocodile.
//
// It sets up the level's kill target and its HUD count, eats the victims the jaws reach (coins, the
// carcass in the jaws, the 3 s bite hold during which the crocodile stands still), counts the kills
// and tests the win (the Jungle by its per-species quotas), owns the health operations every meal
// and every attacker uses on the level director's health bar, plays the walking and swimming
// sounds, and limits sprinting by a stamina bar. It sits on the player object beside the platform's
// third-person controller, which it freezes during the bite hold; on the swimming crocodile only its
// start-up and its health operations matter.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "game/contracts/player_crocodile.h"

namespace engine {
class AudioSource;
class Canvas;
class Collider;
class Slider;
class Text;
class ThirdPersonController;
class TouchButton;
}  // namespace engine

namespace game {

// The run-wide flag `win1` is the contract's (`thirdpe::win1` names it).
class thirdpe : public contracts::PlayerCrocodile {
  public:
    // ---- Set by the scene author.
    // The on-screen controls; hidden during the bite hold.
    engine::Ref<engine::Canvas> mobile;
    // Inside a trigger volume tagged "water".
    bool swim = false;
    // The carcass objects of the shown rig (a copy of DeadBodies1, 2 or 3), index per victim kind.
    std::vector<engine::ObjectRef> civls;
    // Victims eaten through bitef in this level.
    int kills = 0;
    // The HUD: the remaining count and "/" followed by the kill target.
    engine::Ref<engine::Text> valus;
    engine::Ref<engine::Text> Value2_;
    // Kills still to make, and the kill target.
    int a = 0;
    int b = 0;
    // The win has been reported.
    bool win = false;
    // The sprint button; its press binding is switched off while stamina is empty.
    engine::Ref<engine::TouchButton> kj;
    // Sprinting, for the stamina rules.
    bool runq = false;
    // The stamina bar, 0 to 1 (not the health bar).
    engine::Ref<engine::Slider> mainSlider;
    engine::Ref<engine::AudioSource> swim1;
    engine::Ref<engine::AudioSource> walk1;
    engine::Ref<engine::AudioSource> walk2;
    // The water stream of the shown rig, on while it swims; the three rigs' streams.
    engine::ObjectRef swim3;
    std::array<engine::ObjectRef, 3> Streams_;
    // The carcass objects of rigs 1, 2 and 3.
    std::vector<engine::ObjectRef> DeadBodies1;
    std::vector<engine::ObjectRef> DeadBodies2;
    std::vector<engine::ObjectRef> DeadBodies3;
    // The controller that moves the crocodile; taken from the own object when it starts.
    engine::Ref<engine::ThirdPersonController> controller;

    // The current crocodile, set when the component is created.
    static engine::Ref<thirdpe> th;
    // The crocodile swims: the walking sounds are muted.
    static bool water111;

    // The kill target of a level ("killing"), or 0 outside the table.
    static int killTarget(int env, int level);
    // The carcass index of a victim tag, or -1 when the tag is no victim.
    static int carcassIndex(std::string_view tag);
    // The Jungle species counter of an animal tag, or null for civilians and non-victims.
    static const char* speciesCounter(std::string_view tag);
    // How many animals of `tag` Jungle level `level` counts toward its remaining count (0: none).
    static int jungleQuota(int level, std::string_view tag);

    // The kill counts, the win flag and the movement flags, for a replay's comparison.
    void checksum(engine::StateHash& h) const override {
        for (int v : {kills, a, b})
            h.add(static_cast<int32_t>(v));
        for (bool v : {win, runq, swim, frozen_})
            h.add(v);
    }
    void onCreate() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Jungle: every species counter back to 0.
    void startlevels();
    // End of the bite hold: the kill is counted and the win tested.
    void bitef();
    // End of the bite hold of a Jungle animal: the Jungle win rule is tested.
    void bitef_env3();

    // Health bar + 0.1 (a meal).
    void HealthRefil() override;
    // Health bar - 0.2 (a bite, a hazard).
    void HealthDamage() override;
    // Health bar - dam_ (the land predators' own damage).
    void HealthDamageBySnake(float dam_) override;

    // Controller settings put back after the bite hold.
    static constexpr float kTurningSpeed = 1.f;
    static constexpr float kWalkingSpeed = 0.1f;
    static constexpr float kRunningSpeed = 2.f;
    static constexpr float kStrafeSprintSpeed = 4.f;
    static constexpr float kStaminaDrain = 0.2f;   // per second of sprint
    static constexpr float kStaminaRefill = 0.1f;  // per second without
    static constexpr float kSprintBackAbove = 0.4f;

  private:
    void eat(engine::Object& victim, std::string_view tag);
    void hideCarcasses();
    void writeRemaining();
    void setSprintAllowed(bool allowed);
    bool frozen_ = false;
};

}  // namespace game
