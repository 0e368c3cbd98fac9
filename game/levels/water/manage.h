// manage: the level director. One per level scene, land and Water alike. When the scene starts it
// switches on the objects of the level chosen in the preference store (level root, instruction
// panel, intro camera, target bars), places the land rig, writes the target text and shows the
// first-time help once per environment. It owns the health bar: full at start, draining while the
// level is live, failing the level when it is empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "engine/math/math.h"
#include "game/contracts/level_director.h"
#include "game/state/level_record.h"

namespace engine {
class Camera;
class Canvas;
class Slider;
class Text;
}  // namespace engine

namespace game {

namespace state {
struct Environment;
}

class manage : public contracts::LevelDirector {
  public:
    // ---- Set by the scene author.
    // Level roots: one per Water level (index level - 1); on land only index 0 (all land levels).
    std::vector<engine::ObjectRef> levels;
    // Jungle intro texts, index level - 1.
    std::vector<engine::ObjectRef> Intr_text;
    // Forest and Jungle per-level content, index level - 1 (shared by both environments).
    std::vector<engine::ObjectRef> MineLevels_;
    // Instruction panels: on land 0-9 Beach, 10-19 Forest, 20-29 Jungle; on Water 0-14.
    std::vector<engine::ObjectRef> instructions;
    // Index 0: the player rig of the land levels.
    std::vector<engine::ObjectRef> vechiel;
    // Level-live: the bar drains while true. Set by instremove, cleared by a win.
    bool tim = false;
    // The land play camera, enabled at hand-over on land only.
    engine::Ref<engine::Camera> cam2;
    // Index 0: the intro camera object.
    std::vector<engine::ObjectRef> anicam;
    // The on-screen controls, enabled at hand-over.
    engine::Ref<engine::Canvas> mobilecon;
    // Land only: hidden at start, shown when play begins.
    engine::ObjectRef loadi;
    engine::ObjectRef DiverBar_;
    engine::ObjectRef FishesBar_;
    engine::ObjectRef SharkBar_;
    // Scenery roots: Beach, and Forest with Jungle; the terrain of every environment.
    engine::ObjectRef env1;
    engine::ObjectRef env2;
    engine::ObjectRef terr;
    // The in-play buttons, shown when play begins.
    engine::ObjectRef timebtns;
    // The health bar, 0 to 1.
    engine::Ref<engine::Slider> mainSlider;
    // Seconds of scaled time since the scene started, counted up to 7.
    float timerr = 0.f;
    // Low-health warning.
    engine::ObjectRef croc;
    // First-time help panel.
    engine::ObjectRef instruction;
    engine::Ref<engine::Text> Targets_;
    engine::Ref<engine::Text> CoinsText_;
    // Pointing hand shown for 5 s after the tutorial.
    engine::ObjectRef handans;

    // ---- The level records of the scene's environments, read by the scene builder from the level
    // files. Without them the director sets up no level.
    std::shared_ptr<const state::LevelBook> levelBook;

    // The director of the running level scene (the level result, the crocodile and the intro
    // camera reach it here), and the same for the tutorial pages.
    static engine::Ref<manage> manageobject;
    static engine::Ref<manage> mg;

    void start() override;
    void update() override;

    // The level contract: the health bar and the level-live flag `tim`.
    engine::Slider* healthBar() const override;
    // The level-live flag and the timer, for a replay's comparison.
    void checksum(engine::StateHash& h) const override {
        h.add(tim);
        h.add(timerr);
    }
    bool levelLive() const override { return tim; }
    void setLevelLive(bool live) override { tim = live; }

    // Begins play: the instruction panels go, time runs, the bar may drain, the fly-in starts.
    void instremove();
    // Nearly stops time (0.0001).
    void stop();
    // The intro camera has handed over: controls on, and the play camera on land.
    void camstnl();
    // After the tutorial: show the pointing hand for 5 s.
    void disanim();
    void falsehoja();

    // Health per second lost while live, after the first 6 s.
    static constexpr float kWaterDrain = 0.005f;
    static constexpr float kLandDrain = 0.01f;

  private:
    void startLevel(const state::Environment& env, int level);
    void showHelpOnce(const char* key);
};

}  // namespace game
