// finalscene: the reward screen after every level. It shows the win or the loss panel (from the
// hand-off flag `winsc`), counts the rewards up one unit a step with sounds, row animations and
// coin streams, and ends on the stored coin balance. Its buttons replay the level, go on to the
// level selection, go back to the main menu or open the rate link.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {
class Animator;
class AudioSource;
class Object;
class Text;
}  // namespace engine

namespace game {

class finalscene : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> button;
    engine::ObjectRef winpanel;
    engine::ObjectRef losepanel;
    engine::ObjectRef LoadingPanel_;
    // Entry 0 shows the coin balance.
    std::vector<engine::Ref<engine::Text>> Coins_;
    engine::Ref<engine::Text> LevelReward_Win_, ItemReward_Win_, TotalReward_Win_;
    engine::Ref<engine::Text> LevelReward_Loose_, ItemReward_Loose_, TotalReward_Loose_;
    engine::Prefab CelebrationParticle_;
    engine::Prefab CoinsGroupParticle_;
    engine::ObjectRef gameoverPos_;
    engine::ObjectRef CoinsPos_;
    engine::Ref<engine::Animator> LevelAnim_, ItemAnim_;
    // 0: the win panel's level row, 1: its item row, 2: the loss panel's item row.
    std::array<engine::Ref<engine::Animator>, 3> animators_;
    int Initval_ = 0;   // the total shown so far
    int InitVal2_ = 0;  // the level row's target on a win, the item row's on a loss
    int InitVal3_ = 0;  // the item row's target on a win
    int InitVal4_ = 0;  // steps in which the total got its extra unit on a win
    std::array<engine::ObjectRef, 2> particleCoins_;
    engine::Ref<engine::AudioSource> source_;
    // 0: the counting loop, 1: the sound at the end of the count.
    std::array<engine::ClipRef, 2> clips_;
    int counter1_ = 0;
    int counter2_ = 0;
    int initialVal_of_Coins = 0;
    engine::Ref<engine::Animator> CoinsGroupAnimLF_, CoinsGroupAnimLC_;
    bool onlyOnce_ = false;
    engine::Ref<engine::AudioSource> LevelFailSource_, LevelCompleteSource_;

    static constexpr float kWinPanelDelay = 1.5f;
    static constexpr float kLossPanelDelay = 1.f;
    static constexpr float kWinStep = 0.0055555557f;  // 1/180 s
    static constexpr float kLossStep = 0.033333335f;  // 1/30 s
    static constexpr float kEndDelay = 0.2f;
    static constexpr float kBalanceDelay = 1.2f;
    static constexpr float kCelebrationDelay = 1.3f;
    static constexpr float kBurstSeconds = 2.f;
    static constexpr float kReplayDelay = 2.f;
    // From this highest unlocked Water level on, the next button opens the Water levels on their
    // third page ("selection"), which begins after it.
    static constexpr int kBeforeThirdWaterPage = 10;
    static constexpr float kMainMenuDelay = 1.f;

    void start() override;
    void krowinyr();
    void krolossyr();
    void NextFrame2();
    void NextFrame();
    void SomeDelay();
    void SomeDelay2();
    void CoinsGroupParticle2();
    void CoinsGroupParticle();
    void InstantiateParticle();
    void Restart();
    void Restart1();
    void ActiveLevelAgain();
    void NextButton();
    void MainMenu();
    void GoLoading();
    void GoMain();
    void RateUsButton();
    void time12();

  private:
    void replayPrefix(bool soundStateFirst);
    void showBalance(int64_t value);
    void burst(const engine::Prefab& prefab, const engine::ObjectRef& at);
};

}  // namespace game
