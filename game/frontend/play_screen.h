// PlayScreen: the main menu's own screen. It initialises the stored settings on the first run,
// keeps the listener and the music at the stored volumes, owns the sound switch, the two volume
// bars, the settings panels, the quit dialog, the coin displays and the link buttons, and decides
// at start whether the player sees the start screen or goes straight back to the level selection.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Canvas;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class PlayScreen : public engine::Component {
  public:
    engine::Ref<engine::Canvas> StartCanvas;
    engine::Ref<engine::Canvas> LevelCanvas;
    engine::Ref<engine::Canvas> QuitCanvas;
    engine::Ref<engine::Canvas> LoadingCanvas;
    engine::Ref<engine::Canvas> crocodilecancvas;
    engine::Ref<engine::AudioSource> button;
    // The two faces of the sound switch: on is shown while sound is on, from the first frame.
    engine::ObjectRef soundon;
    engine::ObjectRef soundoff;
    engine::ObjectRef SettingPanel;
    engine::ObjectRef SettingPanel_;
    engine::ObjectRef startcanvas;
    engine::ObjectRef lvlcanvas;
    // Shown whenever the crocodile canvas is enabled.
    engine::ObjectRef env;
    // The fill amount (0 to 1) is the volume.
    engine::Ref<engine::Image> SpeakerBar_;
    engine::Ref<engine::Image> MusicBar_;
    engine::Ref<engine::AudioSource> backgroundMusic_;
    // Positions 0, 1, 2 and 4 show the balance; position 3 is left alone.
    std::vector<engine::Ref<engine::Text>> CoinsText_;

    static constexpr float kVolumeStep = 0.25f;

    void start() override;
    void update() override;

    void play();
    void TruckbackBtn();
    void levelbackBtn();
    void func1();
    void soud();
    void SpeakerMinus();
    void SpeakerPlus();
    void MusicMinus();
    void MusicPlus();
    void seting();
    void setingback();
    void SettingButton();
    void BackFromSetting();
    void quite();
    void YesBtn();
    void NoBtn();
    void Rate();
    void extralink();
    void MoreGames();
    void privacy();
    void ShareButton();

  private:
    void showSoundFace();
    void stepBar(const engine::Ref<engine::Image>& bar, float step, const char* key);
};

}  // namespace game
