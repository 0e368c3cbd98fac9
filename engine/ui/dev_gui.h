// DevGui: a small immediate-mode GUI for developer overlays (frame time, the recent log).
//
// Each frame the overlay code calls begin, then one call per row, then end; the rows become draw
// items of one UiDrawList drawn above every canvas. Nothing is kept between frames but the storage.
//
//   gui.begin(list, {8, 8}, 560, "Frame");
//   gui.text("16.7 ms");
//   gui.end();
#pragma once

#include <string_view>

#include "engine/math/math.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class DevGui {
  public:
    float rowHeight = 20.f;  // screen pixels
    float padding = 6.f;
    Vec4 panelColor{0.f, 0.f, 0.f, 0.7f};
    Vec4 titleColor{1.f, 0.85f, 0.3f, 1.f};
    Vec4 textColor{1.f, 1.f, 1.f, 1.f};

    // Starts a panel at a screen position (top left, pixels) of the given width.
    void begin(UiDrawList& list, Vec2 topLeft, float width, std::string_view title);
    void text(std::string_view line, Vec4 color);
    void text(std::string_view line) { text(line, textColor); }
    // Ends the panel, sizing its background to the rows; returns the panel's rectangle.
    ScreenRect end();

  private:
    UiDrawList* list_ = nullptr;
    size_t background_ = 0;
    Vec2 origin_{0.f};
    float width_ = 0.f;
    float cursor_ = 0.f;
};

}  // namespace engine
