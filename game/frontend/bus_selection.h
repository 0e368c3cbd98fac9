// Bus_Selection: the walk through the menu's screens, from the start screen through the crocodile
// choice and the environment choice to the level selection. An environment button stores "env",
// swaps the looping ambience to match, tells the store which crocodile buttons to hide and shows
// that environment's level buttons.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Canvas;
class Object;
}  // namespace engine

namespace game {

namespace contracts {
class CrocodileStore;
}

class Bus_Selection : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> button;
    engine::Ref<engine::Canvas> playscreen;
    engine::Ref<engine::Canvas> Crocodile;
    engine::Ref<engine::Canvas> Envcanvas;
    engine::Ref<engine::Canvas> LevelCanvas;
    engine::Ref<contracts::CrocodileStore> clrchange_;
    engine::ObjectRef MAinMenu;
    // Looping ambiences; one plays while its object is active.
    engine::ObjectRef Beach_Sound;
    engine::ObjectRef Forest_Sound;  // also Jungle's and the crocodile choice's
    engine::ObjectRef UnderWater_Sound;
    engine::ObjectRef oldsound;  // the menu's own sound on the start screen

    void playbtn();
    void BusSelect();
    void Envselection();
    void crocback();
    void crocselect();
    void Envselectionback();
    void env1();
    void env2();
    void env3();
    void env4();
    void back();

  private:
    // Activates one ambience object and deactivates the other three.
    void ambience(const engine::ObjectRef& playing);
    // The steps every environment button shares after hiding its crocodile buttons.
    void chooseEnvironment(int env, const engine::ObjectRef& sound);
};

}  // namespace game
