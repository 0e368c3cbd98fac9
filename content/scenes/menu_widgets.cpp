/*
 * Builds interface objects from a few small steps: create an object under a parent, place it with
 * a UiRect, then add a graphic or sound. The larger pieces are made from the smaller ones, so a
 * button is a node with an image, a Button and a label. Each helper returns the object or
 * component a caller is likely to adjust or hand on.
 */
#include "content/scenes/menu_widgets.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace content::widgets {

using namespace engine;

Canvas& canvas(const char* name, int sortOrder, bool enabled) {
    Object* o = createObject(name);
    Canvas& c = o->add<Canvas>();
    c.sortOrder = sortOrder;
    // Scaled by the screen's height: a wider screen gains room at the sides, a narrower one (4:3)
    // still holds the 960 reference pixels in the middle that every screen keeps its content in.
    c.matchWidthOrHeight = 1.f;
    c.setEnabled(enabled);
    c.navigable = true;
    return c;
}

void backdrop(Object* canvas, Vec4 top, Vec4 bottom) {
    Object* lower = createObject("Backdrop", canvas);
    lower->add<UiRect>().stretch();
    image(lower, bottom);
    Object* upper = createObject("Sky", lower);
    UiRect& r = upper->add<UiRect>();
    // The sky covers the top 55 percent, and the horizon strip from 0.38 to 0.52 straddles its
    // lower edge at 0.45. The strip's averaged colour softens the step between the two bands.
    r.anchorMin = {0.f, 0.45f};
    r.anchorMax = {1.f, 1.f};
    r.size = {0.f, 0.f};
    image(upper, top);
    Object* glow = createObject("Horizon", lower);
    UiRect& g = glow->add<UiRect>();
    g.anchorMin = {0.f, 0.38f};
    g.anchorMax = {1.f, 0.52f};
    g.size = {0.f, 0.f};
    image(glow, (top + bottom) * 0.5f);
}

Object* node(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size, bool active) {
    Object* o = createObject(name, parent);
    o->add<UiRect>().pin(anchor, position, size);
    o->setActive(active);
    return o;
}

Object* stretched(const char* name, Object* parent, float margin) {
    Object* o = createObject(name, parent);
    o->add<UiRect>().stretch(margin, margin, margin, margin);
    return o;
}

Image& image(Object* o, Vec4 color, float radius, const char* sprite) {
    Image& i = o->add<Image>();
    i.color = color;
    i.cornerRadius = radius;
    // Without a sprite name the component keeps its own default.
    if (sprite) i.sprite = sprite;
    return i;
}

Text& label(Object* parent, const char* name, const std::string& value, float size, Vec4 color,
            UiTextAlign align) {
    // No position or size is set here, so text that needs its own box is put inside a node first.
    Object* o = createObject(name, parent);
    Text& t = o->add<Text>();
    t.text = value;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    return t;
}

Button& button(Object* parent, const char* name, const std::string& caption, Vec2 anchor, Vec2 position,
               Vec2 size, Vec4 color, std::initializer_list<Binding> bindings, float captionSize) {
    Object* o = node(name, parent, anchor, position, size);
    // Corners scale with the height: a button 80 high gets a radius of 24.
    Image& face = image(o, color, size.y * 0.3f);
    Button& b = o->add<Button>();
    b.targetGraphic = &face;
    // Bindings are added in list order, and their targets must not be null because they are
    // dereferenced here.
    for (const Binding& binding : bindings)
        b.addClick(*binding.first, binding.second);
    // An empty caption creates no label at all. A caption size of 0 means 42 percent of the
    // height, so 33.6 for a button 80 high.
    if (!caption.empty()) label(o, "Label", caption, captionSize > 0.f ? captionSize : size.y * 0.42f);
    return b;
}

Text& coinDisplay(Object* parent, const char* name, Vec2 anchor, Vec2 position) {
    Object* pill = node(name, parent, anchor, position, {250.f, 60.f});
    image(pill, kDark, 30.f);
    Object* coin = node("Coin", pill, kLeft, {34.f, 0.f}, {44.f, 44.f});
    image(coin, kGold, 0.f, "coin");
    Object* value = node("Value", pill, kLeft, {165.f, 0.f}, {180.f, 50.f});
    Text& t = value->add<Text>();
    // A placeholder until the owner of the returned text writes the balance.
    t.text = "0";
    t.fontSize = 36.f;
    t.color = kCream;
    t.alignment = UiTextAlign::Left;
    return t;
}

AudioSource& clickSource(Object* parent) {
    Object* o = createObject("Click", parent);
    AudioSource& s = o->add<AudioSource>();
    s.playOnAwake = false;
    s.setClip(ClipLibrary::find("click"));
    return s;
}

AudioSource& loopSource(Object* o, const char* clip, float volume) {
    // Unlike clickSource, this adds the source to the object it is given and starts it without
    // being asked.
    AudioSource& s = o->add<AudioSource>();
    s.loop = true;
    s.playOnAwake = true;
    s.volume = volume;
    s.setClip(ClipLibrary::find(clip));
    return s;
}

}  // namespace content::widgets
