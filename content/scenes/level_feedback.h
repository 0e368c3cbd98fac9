// The level's feedback rig: what the player sees and feels at a bite, a meal and a hit.
//
// FeedbackRig implements the PlayFeedback contract that the crocodiles and the predators report to:
//   - bite: the shown crocodile's model lunges forward and back (the jaws' own snap plays in its
//     animation), hit or miss;
//   - meal: a burst of blood and coins where it happened, a "+N" coin number rising from there, and
//     a light buzz;
//   - hit taken: the health bar flashes, the view shakes and the device buzzes;
//   - hit dealt: a burst of blood on the creature, a short shake and a buzz.
// Bursts and labels come from small pools made with the scene, so play allocates nothing; the buzz
// goes through the platform's Vibration unless the player turned it off ("VibrationOff" 1).
#pragma once

#include <array>

#include "content/scenes/level_parts.h"
#include "engine/core/ref.h"
#include "engine/kits/character/chase_look.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/contracts/play_feedback.h"

namespace content::level {

class FeedbackRig : public game::contracts::PlayFeedback {
  public:
    static constexpr size_t kBursts = 4;
    static constexpr size_t kLabels = 4;

    std::array<engine::ObjectRef, 3> models;  // the crocodile models, one per rig; the shown one lunges
    engine::Ref<engine::ChaseLook> view;      // the play camera's look, which carries the shake
    engine::Ref<engine::Slider> healthBar;
    std::array<engine::Ref<engine::ParticleBurst>, kBursts> blood;
    std::array<engine::Ref<engine::ParticleBurst>, kBursts> coins;
    std::array<engine::ObjectRef, kLabels> labels;  // "+N" in the HUD: a Text with a "Face" Text child

    float lungeDistance = 0.8f;  // how far forward the model snaps, in its parent's units
    float lungeSeconds = 0.22f;
    float labelSeconds = 1.2f;
    float labelRise = 70.f;  // reference pixels over its life
    float flashSeconds = 0.6f;

    void onCreate() override;
    void lateUpdate() override;

  protected:
    void showBite() override;
    void showMeal(engine::Vec3 at, int coins) override;
    void showHitTaken(float amount) override;
    void showHitDealt(engine::Vec3 at) override;

  private:
    void burst(std::array<engine::Ref<engine::ParticleBurst>, kBursts>& pool, size_t& next, engine::Vec3 at);
    void buzz(float strength, float seconds);
    void placeLabels(float dt);
    void lunge(float dt);
    void flash(float dt);

    struct Label {
        engine::Vec3 at{0.f};
        float age = -1.f;  // below 0: free
    };
    std::array<Label, kLabels> shown_{};
    size_t nextBlood_ = 0, nextCoins_ = 0, nextLabel_ = 0;
    engine::ObjectRef lunging_;
    engine::Vec3 rest_{0.f};
    float lungeAge_ = -1.f;
    float flashAge_ = -1.f;
    engine::Vec4 fillColor_{1.f};
};

// Builds the rig for a level scene: its pools of bursts at the scene root, the "+N" labels of the
// HUD, and its references to the crocodile models, the play camera and the health bar.
FeedbackRig& buildFeedback(const Rig& rig, const Hud& hud);

}  // namespace content::level
