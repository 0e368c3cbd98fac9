// ScreenView: the autoplay bot's read-only view of the running game, limited to what a player can
// see: which canvases and panels are on screen, the HUD's bars, texts and counters, the creatures
// in view with their positions, tags and map markers, and the player's crocodile as it shows
// itself: where it is, how it is pitched, and what its animation plays (a meal, its death, its win
// celebration). It reads engine objects by their scene paths (content/scenes/scene_paths.h) and
// never a component of the game's rules, so the bot plays by the same cues a person does and
// cannot lean on a field the screen does not show.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
}

namespace app::bot {

class ScreenView {
  public:
    explicit ScreenView(engine::Engine& engine) : engine_(engine) {}

    // ---- Anything on screen, by its scene path
    const engine::Object* at(std::string_view path) const;
    // The object is there and active in the hierarchy.
    bool active(std::string_view path) const;
    // A canvas that is active and enabled: a screen the player sees.
    bool shown(std::string_view path) const;
    // The text at `path`, or empty.
    std::string text(std::string_view path) const;
    // The whole number the text at `path` shows, or `fallback`.
    int number(std::string_view path, int fallback) const;
    // The whole number a HUD element shows (on it or on its first child), or -1 when it is missing,
    // hidden or shows none.
    int hudNumber(std::string_view path) const;
    // The value of the slider (a bar) at `path`, or `otherwise`.
    float bar(std::string_view path, float otherwise) const;

    // ---- A level's HUD and controls
    float health() const;
    // Land: the stamina bar; 0 where there is none.
    float stamina() const;
    // The sum of every "Remaining" count the HUD shows: what the level still asks for.
    int counters() const;
    // The on-screen controls are shown.
    bool controlsOn() const;
    // The level is being played: the controls and the pause button are on screen.
    bool playing() const;

    // ---- The player's crocodile, as it shows itself
    struct Crocodile {
        engine::Vec3 position{0.f};
        // Degrees from level, nose down positive (-180 to 180).
        float pitch = 0.f;
        bool eating = false;       // its meal plays
        bool dying = false;        // its death plays: the level is lost
        bool celebrating = false;  // its win celebration plays: the level is won
    };
    // False outside a level or when no crocodile is shown.
    bool crocodile(Crocodile& out) const;

  private:
    const engine::Animator* shownRig() const;

    engine::Engine& engine_;
};

}  // namespace app::bot
