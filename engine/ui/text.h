// Text: one string drawn on a UI rectangle (labels, counters, coin displays).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/state_hash.h"
#include "engine/math/math.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Text : public UiComponent {
  public:
    Text() : UiComponent(UiKind::Text) {}
    std::string text;
    float fontSize = 32.f;  // glyph height in reference pixels
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    UiTextAlign alignment = UiTextAlign::Left;
    // Wrap onto lines within the rectangle from its top; otherwise one line centred vertically.
    bool wrap = false;
    // Off by default, so labels on buttons never steal their clicks.
    bool raycastTarget = false;

    void setText(std::string_view value) {
        if (text != value) text.assign(value);
    }
    void checksum(StateHash& hash) const override {
        hash.add(std::string_view(text));
        hash.add(color);
    }
};

}  // namespace engine
