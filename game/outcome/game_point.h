// GamePoint: the level result. One per level scene. It shows the chosen crocodile rig, turns the
// health bar into the live star display, and ends the level: EndCan for a loss, EndCanWin for a
// win (stars, star key, rewards, the next level), each followed by its end panel and the hand-off
// to the reward scene.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/level_result.h"
#include "game/state/level_record.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace game {

class GamePoint : public contracts::LevelResult {
  public:
    // ---- Set by the scene author.
    // Win celebration; entries 0 to 2 come on with a win.
    std::vector<engine::ObjectRef> particleswon;
    engine::Ref<engine::Canvas> EndCanvas;
    // The on-screen controls, off at the end of a level.
    engine::Ref<engine::Canvas> MOBILE;
    // Stars of this win (1 to 3); a win in no star band keeps the value it had.
    int StarNumber = 0;
    engine::ObjectRef imageFailed;
    engine::ObjectRef imageComplete;
    // The in-level star display: hidden one by one as the health bar falls.
    engine::Ref<engine::Image> star1;
    engine::Ref<engine::Image> star2;
    engine::Ref<engine::Image> star3;
    engine::ObjectRef badMoveTxt;
    engine::ObjectRef badmv;
    engine::ObjectRef succespanel;
    // Gate of the win celebration; reward12 sets it to 3.
    int live = 0;
    // End stars: one star and more, two and more, three.
    engine::ObjectRef s1;
    engine::ObjectRef s2;
    engine::ObjectRef s3;
    // Star score before this win (or on a loss), and this win's bonus.
    engine::Ref<engine::Text> scor;
    engine::Ref<engine::Text> scor2;
    // Shown while the crocodile dies; on land the chosen rig's camera.
    engine::ObjectRef cam1;
    // The play camera, hidden while the crocodile dies.
    engine::ObjectRef cam2;
    engine::ObjectRef extra;
    engine::ObjectRef thircam;
    engine::ObjectRef thir;
    // `LevelFail_`, true once the level is lost, is the contract's.
    // The scene's pause component, which hands the finished level to the reward scene.
    engine::Ref<contracts::LevelHandOff> setting_;
    // The three rigs and their land cameras, index "MyPlayer" - 1.
    std::array<engine::ObjectRef, 3> Crocodiles_;
    std::array<engine::ObjectRef, 3> Cameras_;
    // The level records of the scene, read by the scene builder; a win pays the reward they name.
    std::shared_ptr<const state::LevelBook> levelBook;

    // The level result of the running level scene.
    static engine::Ref<GamePoint> game;
    // A level has been lost and not continued; carries over into later level scenes.
    static bool fail;

    // The stars and the live count, for a replay's comparison.
    void checksum(engine::StateHash& h) const override {
        h.add(static_cast<int32_t>(StarNumber));
        h.add(static_cast<int32_t>(live));
    }
    void onCreate() override;
    void start() override;
    void update() override;

    void EndCan() override;
    void endcanadd();
    void NewSceneFailed();
    void EndCanWin() override;
    void suce();
    void WinCan();
    void NewSceneComplete();
    // Continue the lost level with a full health bar.
    void reward12();
    // Back to the main menu.
    void lastLevel();
    void badmov();

    // The reward of level `level` of environment `env`; empty when its record names none (Jungle)
    // or there is no record.
    std::optional<state::LevelReward> rewardFor(int env, int level) const;

    // Seconds from EndCanWin to the steps of the win timeline, and from EndCan to the loss panel.
    static constexpr float kSuccessPanelDelay = 1.f;
    static constexpr float kWinPanelDelay = 4.f;
    static constexpr float kLossPanelDelay = 5.f;
    static constexpr float kHandOffDelay = 0.5f;
};

}  // namespace game
