// clrchanger: the crocodile store on the crocodile screen. The player browses three crocodiles and
// previews five colour schemes each, and buys crocodiles and schemes with coins. Every browse step
// stores the crocodile the levels use ("MyPlayer"); a scheme is worn by setting the main texture of
// the crocodile's shared material, which the level's crocodile uses too, so the scheme last shown
// here is the one worn in the levels until the app ends.
#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/contracts/crocodile_store.h"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class clrchanger : public contracts::CrocodileStore {
  public:
    // Schemes 1 to 5 of crocodiles 1, 2 and 3.
    engine::TexturePtr a1, a2, a3, a4, a5;
    engine::TexturePtr Croc2_a, Croc2_b, Croc2_c, Croc2_d, Croc2_e;
    engine::TexturePtr Croc3_a, Croc3_b, Croc3_c, Croc3_d, Croc3_e;
    // The shared skins of crocodiles 1, 2 and 3.
    engine::MaterialPtr RockMat, RockMat2, RockMat3;
    // The store camera's animator (the component's own, taken at start): bool "left", idle state
    // "New State", moving state "maincameraani".
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> left1;
    engine::Ref<engine::Button> right1;
    // The select button, on to the environment choice.
    engine::ObjectRef select;
    // The old-crocodile and the new-crocodile buttons.
    engine::ObjectRef score1, score2, score3, score4;
    std::array<engine::ObjectRef, 3> myScores_;
    // The three preview models and the three rows of scheme buttons.
    std::array<engine::ObjectRef, 3> NewCrocs_;
    std::array<engine::ObjectRef, 3> ColorSchemes_;
    // Price tags: crocodile 1's schemes 2 to 5 at k - 2; crocodiles 2 and 3 at 0 the crocodile
    // itself, at k - 1 scheme k.
    std::array<engine::ObjectRef, 4> Croc1Prices_;
    std::array<engine::ObjectRef, 5> Croc2Prices_;
    std::array<engine::ObjectRef, 5> Croc3Prices_;
    // Lock images of schemes 2 to 5 (k - 2); an enabled lock means the scheme is not owned.
    std::array<engine::Ref<engine::Image>, 4> Locks1_, Locks2_, Locks3_;
    // Shown once crocodile 2 or 3 is owned: that crocodile's scheme offers.
    engine::ObjectRef Prices1_;
    engine::ObjectRef Prices2_;
    // Shows the star score.
    engine::Ref<engine::Text> scor1;
    // The crocodile shown, 0 to 2.
    int index_ = 0;

    void start() override;
    void onEnable() override;
    void update() override;

    void UnlockColors();
    void left();
    void right();
    // Scheme `Scheme` (1 to 5) of crocodile `Croc` (1 to 3): Color1Croc1 ... Color5Croc3.
    template <int Croc, int Scheme>
    void color() {
        showScheme(Croc, Scheme);
    }
    // purchase1 ... purchase14, priced and flagged by the purchase table.
    template <int N>
    void purchase() {
        buy(N);
    }
    void DisableOldCrocButtons() override;
    void DisableNewCrocButtons() override;
    void btns();

    struct Offer {
        int price;
        const char* flag;
        int crocodile;  // whose offer it is
        int scheme;     // 2 to 5, or 1 for the crocodile itself
    };
    // The offer of purchase n (1 to 14), or nullptr.
    static const Offer* offer(int n);

  private:
    void showScheme(int crocodile, int scheme);
    void buy(int n);
    void showCrocodile(int index);
    void showOwnership(int crocodile);
    void showScore();
    bool cameraIdle() const;
    engine::TexturePtr texture(int crocodile, int scheme) const;
    engine::MaterialPtr material(int crocodile) const;
    const engine::ObjectRef* priceTag(int crocodile, int position) const;
    engine::Image* lockOf(int crocodile, int scheme) const;
};

}  // namespace game
