// The drawable description of the on-screen UI, produced by UiSystem once per frame.
//
// UiSystem lays out every enabled canvas in its afterUpdate step and leaves one UiDrawList per
// canvas, ordered back to front (lowest sort order first); the developer overlay, when shown, is the
// last list. The renderer draws the lists in that order and, inside a list, the items in order
// (later items on top). Nothing here needs a GPU, so tests read the same lists headless.
//
// Coordinates of every rectangle are screen pixels with the origin at the TOP LEFT and y growing
// downwards (the painter's convention). Colours are straight (not premultiplied) RGBA in 0..1.
//
// The lists and their items are reused from frame to frame; read them during the frame they were
// made (the render step) and keep no pointers into them.
//
//   for (const UiDrawList& list : UiSystem::instance()->drawLists())
//       for (const UiDrawItem& item : list.items()) ...
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class Object;

// An axis-aligned rectangle in screen pixels, origin top left.
struct ScreenRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const ScreenRect&) const = default;
};

enum class UiDrawKind : uint8_t {
    // A filled rectangle: a flat colour, or the named sprite tinted by the colour.
    Quad,
    // One string of text inside `rect`.
    Text,
    // A filled circle inscribed in `rect` (joystick base and knob when no sprite is given).
    Circle,
};

// How much of a quad is drawn, for bars and cooldown pies.
enum class UiFillMethod : uint8_t {
    None,        // the whole rectangle
    Horizontal,  // the left `fillAmount` of the width (the right part when `fillFromEnd`)
    Vertical,    // the bottom `fillAmount` of the height (the top part when `fillFromEnd`)
    Radial,      // a pie of `fillAmount` of a full turn, clockwise from 12 o'clock
};

enum class UiTextAlign : uint8_t { Left, Center, Right };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Quad;
    // The full rectangle of the element; a fill is a part of it.
    ScreenRect rect;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    // Sprite name ("coin", "star", "button_green"); empty draws a flat colour.
    std::string sprite;
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1.f;  // 0..1, already clamped
    bool fillFromEnd = false;
    // Rounded corners, in pixels (0 = square).
    float cornerRadius = 0.f;

    // Text items only.
    std::string text;
    float textSize = 0.f;  // glyph height in pixels, already scaled to the screen
    UiTextAlign textAlign = UiTextAlign::Left;
    bool wrap = false;  // wrap onto lines within rect.width, from the top; else one line, centred vertically

    // Clip rectangle (scroll views); `clipped` false means the whole screen.
    bool clipped = false;
    ScreenRect clip;

    // The object whose component drew the item (checks of what covers what); valid this frame only.
    const Object* source = nullptr;
};

// The items of one canvas, back to front.
class UiDrawList {
  public:
    std::span<const UiDrawItem> items() const { return {items_.data(), count_}; }
    int sortOrder() const { return sortOrder_; }
    // The canvas the list was made from; null for the developer overlay.
    Ref<Canvas> canvas() const { return canvas_; }
    // Pixels per reference pixel of this canvas (its scale to the screen).
    float scale() const { return scale_; }

    // --- Used by the layout. Storage is kept between frames, so steady frames do not allocate. ---
    void reset(Ref<Canvas> canvas, int sortOrder, float scale) {
        canvas_ = canvas;
        sortOrder_ = sortOrder;
        scale_ = scale;
        count_ = 0;
    }
    // A fresh item with every field at its default, except the strings, which keep their storage.
    UiDrawItem& add() {
        if (count_ == items_.size()) items_.emplace_back();
        UiDrawItem& item = items_[count_++];
        // Copying from a default item resets every field; a string assigned an empty one keeps its
        // storage, so this neither frees nor allocates.
        static const UiDrawItem kDefault{};
        item = kDefault;
        return item;
    }
    size_t size() const { return count_; }
    UiDrawItem& at(size_t i) { return items_[i]; }

  private:
    std::vector<UiDrawItem> items_;
    size_t count_ = 0;
    Ref<Canvas> canvas_;
    int sortOrder_ = 0;
    float scale_ = 1.f;
};

}  // namespace engine
