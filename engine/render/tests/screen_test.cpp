// The full-screen switch (F5, F11): leaving full screen goes back to the window the player had.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/screen.h"

namespace engine {
namespace {

// A window that remembers its size across full screen, as the desktop window does.
class FakeWindow : public ScreenBackend {
  public:
    int width() const override { return full_ ? 1920 : w_; }
    int height() const override { return full_ ? 1080 : h_; }
    bool fullScreen() const override { return full_; }
    void setFullScreen(bool on) override { full_ = on; }
    void setResolution(int width, int height, bool full) override {
        w_ = width;
        h_ = height;
        full_ = full;
        ++resolutionChanges;
    }
    int resolutionChanges = 0;

  private:
    int w_ = 1600, h_ = 900;  // the player dragged it to this size
    bool full_ = false;
};

TEST(Screen, ToggleGoesFullAndBackToThePlayersWindowSize) {
    FakeWindow window;
    Screen::setBackend(&window);
    Screen::toggleFullScreen();
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1920);
    Screen::toggleFullScreen();
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1600);
    EXPECT_EQ(Screen::height(), 900);
    EXPECT_EQ(window.resolutionChanges, 0);
    Screen::setBackend(nullptr);
    Screen::toggleFullScreen();  // no screen: nothing happens, nothing breaks
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
}

}  // namespace
}  // namespace engine
