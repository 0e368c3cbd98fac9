// fitWindow: the size of a window that fits the usable part of a screen (without panels and docks),
// its frame and title bar included, keeping the shape the game asked for.
#pragma once

namespace app {

struct WindowFrame {
    int left = 0, right = 0, top = 0, bottom = 0;  // the window manager's borders, in pixels
};

struct WindowSize {
    int width = 0, height = 0;
};

// The largest window of the shape of `wanted` (its width to height), no bigger than `wanted`, whose
// frame fits `usableWidth` x `usableHeight`; never smaller than `minimum` (a screen too small for
// it gets a window that overflows rather than one too small to play in).
WindowSize fitWindow(WindowSize wanted, int usableWidth, int usableHeight, WindowFrame frame,
                     WindowSize minimum = {320, 200});

}  // namespace app
