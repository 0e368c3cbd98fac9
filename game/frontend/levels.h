// Levels: the level selection. At every start of the menu it raises each environment's
// highest-unlocked level to its current level and opens the buttons up to it; every frame it plays
// the highlight of the newest open level. A level button stores the level as the environment's
// current level and loads the level scene 1.5 s later behind the loading canvas; a help button
// first clears the environment's first-time help flag and starts level 1. The buttons, pages and
// level operations are as many as the environment's level file holds.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Canvas;
class Object;
}  // namespace engine

namespace game {

class Levels : public engine::Component {
  public:
    engine::Ref<engine::Canvas> loading;
    engine::Ref<engine::AudioSource> button;
    // The roots of the level buttons of Beach, Forest, Water and Jungle.
    engine::ObjectRef ENV1, ENV2, ENV3, ENV4;
    // Buttons of levels 2 to the last and their lock images: position i is level i + 2.
    std::vector<engine::ObjectRef> btn, loc;
    std::vector<engine::ObjectRef> btn1, loc1;
    std::vector<engine::ObjectRef> btn2, loc2;
    std::vector<engine::ObjectRef> Junglebtn, Jungleloc;
    // One highlight per level (position i is level i + 1), each with a disabled animator.
    std::vector<engine::ObjectRef> LevelStar, LevelStar1, LevelStar2, LevelStarJungle;
    // The pages of buttons, first page first (Pannel1Beach, Pannel2Beach, …, Pannel3Water, and as
    // many more as the levels fill). Jungle's buttons share one page.
    std::vector<engine::ObjectRef> BeachPages, ForestPages, WaterPages;

    // The level selection of the running menu (set when created).
    static engine::Ref<Levels> l;

    static constexpr float kLoadDelay = 1.5f;

    void onCreate() override;
    void start() override;
    void update() override;

    // Shows the buttons of the environment in "env" and hides the other three roots.
    void envcall();
    // A level button of environment `Env` ("env" value); one operation per level is made from the
    // level counts ("MineLevel16" calls level<3>(16)).
    template <int Env>
    void level(int n) {
        pickLevel(Env, n);
    }
    void Help1();
    void Help2();
    void Help3();
    // Loads the level scene of the environment in "env".
    void mc();
    void BechNext();
    void BeachPrevious();
    void ForestNext();
    void ForestPrevious();
    void waterNext();
    void waterPrevious();
    void Ad1();
    void Ad2();
    void Ad3();

  private:
    void pickLevel(int env, int level);
    void openButtons(const std::vector<engine::ObjectRef>& buttons,
                     const std::vector<engine::ObjectRef>& locks, int env);
    const std::vector<engine::ObjectRef>* highlightsOf(int env) const;
};

}  // namespace game
