// The building blocks of the menu and reward screens: anchored panels, labels, buttons bound to
// operations, fill bars and the click source. Positions are reference pixels of a 1280 x 720
// canvas from the anchor, so screens of 4:3 to 21:9 keep every element on screen.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace content::widgets {

// Anchors, as fractions of the parent.
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.f};
inline constexpr engine::Vec2 kLeft{0.f, 0.5f};
inline constexpr engine::Vec2 kRight{1.f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.f, 1.f};
inline constexpr engine::Vec2 kTopRight{1.f, 1.f};
inline constexpr engine::Vec2 kBottomLeft{0.f, 0.f};
inline constexpr engine::Vec2 kBottomRight{1.f, 0.f};

// The palette of the menus.
inline constexpr engine::Vec4 kCream{0.97f, 0.94f, 0.84f, 1.f};
inline constexpr engine::Vec4 kGold{1.f, 0.82f, 0.2f, 1.f};
inline constexpr engine::Vec4 kOrange{0.95f, 0.55f, 0.12f, 1.f};
inline constexpr engine::Vec4 kGreen{0.3f, 0.72f, 0.28f, 1.f};
inline constexpr engine::Vec4 kRed{0.85f, 0.25f, 0.2f, 1.f};
inline constexpr engine::Vec4 kPanel{0.05f, 0.13f, 0.1f, 0.9f};
inline constexpr engine::Vec4 kDark{0.02f, 0.05f, 0.04f, 0.7f};
inline constexpr engine::Vec4 kSlate{0.25f, 0.3f, 0.32f, 1.f};

// One binding of a button: the operation "Type.operation" on a component of `target`.
using Binding = std::pair<engine::Object*, std::string>;

// A full-screen canvas; `enabled` false leaves it hidden until a screen change shows it.
engine::Canvas& canvas(const char* name, int sortOrder, bool enabled);
// A full-screen backdrop: a vertical gradient approximated by two bands.
void backdrop(engine::Object* canvas, engine::Vec4 top, engine::Vec4 bottom);
// An element pinned to an anchor of its parent.
engine::Object* node(const char* name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, bool active = true);
// An element stretched over its parent with margins.
engine::Object* stretched(const char* name, engine::Object* parent, float margin = 0.f);
engine::Image& image(engine::Object* o, engine::Vec4 color, float radius = 0.f, const char* sprite = nullptr);
// A label filling its parent.
engine::Text& label(engine::Object* parent, const char* name, const std::string& text, float size,
                    engine::Vec4 color = kCream, engine::UiTextAlign align = engine::UiTextAlign::Center);
// A rounded button with a caption, calling its bindings in order when clicked.
engine::Button& button(engine::Object* parent, const char* name, const std::string& caption,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Vec4 color,
                       std::initializer_list<Binding> bindings, float captionSize = 0.f);
// A coin display: a dark pill with a coin and the balance; returns the text.
engine::Text& coinDisplay(engine::Object* parent, const char* name, engine::Vec2 anchor,
                          engine::Vec2 position);
// The menu's click: a source with the "click" clip that plays only when asked.
engine::AudioSource& clickSource(engine::Object* parent = nullptr);
// A looping sound on its own object (ambience, music).
engine::AudioSource& loopSource(engine::Object* o, const char* clip, float volume);

}  // namespace content::widgets
