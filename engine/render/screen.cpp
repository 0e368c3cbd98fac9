/*
 * Size and full-screen calls forward through one file-wide pointer, testing it for null each time,
 * so they work before a backend is installed and after it is removed.
 */
#include "engine/render/screen.h"

namespace engine {

namespace {
ScreenBackend* screenBackend = nullptr;
}

int Screen::width() {
    return screenBackend ? screenBackend->width() : kDefaultWidth;
}

int Screen::height() {
    return screenBackend ? screenBackend->height() : kDefaultHeight;
}

bool Screen::fullScreen() {
    return screenBackend && screenBackend->fullScreen();
}

void Screen::setFullScreen(bool on) {
    if (screenBackend) screenBackend->setFullScreen(on);
}

void Screen::toggleFullScreen() {
    if (!screenBackend) return;
    screenBackend->setFullScreen(!screenBackend->fullScreen());
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (screenBackend) screenBackend->setResolution(width, height, fullScreen);
}

// The old backend is not deleted; pass null before destroying the installed one, or the pointer
// dangles.
void Screen::setBackend(ScreenBackend* backend) {
    screenBackend = backend;
}

ScreenBackend* Screen::backend() {
    return screenBackend;
}

}  // namespace engine
