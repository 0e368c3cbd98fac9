// WebInput: the browser build's input bridge. It listens to the page's keyboard, mouse and touch
// events (emscripten's html5 API) and turns them into Input injections, as SdlInput does for SDL
// events on the desktop:
//
//   WebInput bridge(input, "#canvas");   // listens from now on, until destroyed
//
// Positions arrive in CSS pixels from the canvas's top left and become Input's screen pixels
// (drawing-buffer pixels from the bottom left). Touches keep the page from scrolling or zooming
// under the game; a lost focus releases everything held.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class WebInput {
  public:
    WebInput(Input& input, std::string canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Asked before a press (finger or left button) reaches the game, with its screen position;
    // true takes the press, and its moves and release, away from the game (an ad on screen).
    std::function<bool(Vec2)> takesPress;
    // Asked for every key that goes down, before the game sees it; true takes the key from the
    // game (a full-screen ad closes on a key).
    std::function<bool(Key)> takesKey;

    // Presses (fingers down and left clicks) handed to the game so far.
    unsigned long long presses() const { return presses_; }

    // Screen pixels for a position in CSS pixels from the canvas's top left.
    Vec2 toScreen(double cssX, double cssY) const;

    // --- Used by the event callbacks. ---
    void key(Key key, bool down);
    void touch(int type, long identifier, double cssX, double cssY);
    void mouseButton(int button, bool down, double cssX, double cssY);
    void mouseMove(double cssX, double cssY, double moveX, double moveY);
    void focusLost();

  private:
    int fingerFor(long identifier, bool create);

    Input& input_;
    std::string canvas_;
    std::vector<std::pair<long, int>> fingers_;  // browser touch ids -> small ids from 1
    std::vector<long> taken_;                    // touches an ad took
    bool mouseTaken_ = false;
    unsigned long long presses_ = 0;
};

}  // namespace engine
