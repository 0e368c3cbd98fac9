// PauseSetting: the in-level pause component on the level's UI. It owns what the level's own buttons
// do apart from steering: the two-phase pause (an interstitial at once, the pause panel with its
// banner half a second later), resume, the settings panel, both restarts, leaving for the level
// selection or the main menu, the leave-level confirmation and the rate button. It is also the
// hand-off at the end of a level: the level result calls continwin or continfal, which record the
// outcome for the reward scene in the process-wide flag winsc and load it.
//
// Every way out of the paused state sets the time scale back to 1; paused is 0.000001, never 0.
#pragma once

#include "engine/core/ref.h"
#include "game/contracts/level_hand_off.h"

namespace engine {
class AudioSource;
class Canvas;
}  // namespace engine

namespace game {

// The flow flags `levelbool` and `winsc` are the contract's (`PauseSetting::winsc` names them).
class PauseSetting : public contracts::LevelHandOff {
  public:
    static constexpr float kPausedTimeScale = 0.000001f;
    // Game seconds between pressing pause and the pause panel.
    static constexpr float kPauseDelay = 0.5f;

    // The pause panel; enabled while the game is paused.
    engine::Ref<engine::Canvas> pauseCanvas;
    // The click the buttons play (only when "SoundOnOff" is 0).
    engine::Ref<engine::AudioSource> button;
    // The settings panel, and an object shown and hidden with it.
    engine::ObjectRef settin;
    engine::ObjectRef settin2;
    // The waiting overlay of the half second before the pause panel, on its own canvas.
    engine::ObjectRef loading;
    engine::Ref<engine::Canvas> Endcanvas;

    void start() override;

    void setting();
    void settingback();
    void pause();
    void pausead();
    void Resume();
    void Restart();
    void Restart1();
    void time12();
    void NextButton();
    // The level was won: record it and load the reward scene.
    void continwin() override;
    // The level was lost: reset one current-level key as the level flow expects, record the loss
    // and load the reward scene.
    void continfal() override;
    // Loads the reward scene.
    void scene1();
    void MainMenu();
    void YesBtn();
    void NoBtn();
    void RateUSButton();

  private:
    void click();
    void applySoundState();
    void hideLargeBanner();
};

}  // namespace game
