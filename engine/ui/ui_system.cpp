/*
 * Turns the enabled canvases into draw lists and sends touches, keys and gamepad input to the
 * controls on them. One depth-first walk per root canvas fills the draw lists, the hit list and
 * the button lists, so what is drawn on top is also hit first. beginFrame routes input against a
 * layout made on demand; afterUpdate lays out again for drawing, then adds the focus outline and
 * the developer overlay. A press is recorded both in captures_ and as the control's holder, and
 * the two must change together.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_control.h"

namespace engine {

namespace {
// The system constructed last; instance() and the static backPressed() read it.
UiSystem* current = nullptr;

// Without an engine the frame number is 0, so ensureLayout compares the engine as well as the
// number.
uint64_t frameNow() {
    Engine* e = Engine::current();
    return e ? e->time().frameCount : 0;
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The switch has no default, so a compiler that checks enum switches can point here when a fill
// method is added.
UiFillMethod fillOf(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal:
            return UiFillMethod::Horizontal;
        case Image::FillMethod::Vertical:
            return UiFillMethod::Vertical;
        case Image::FillMethod::Radial:
            return UiFillMethod::Radial;
        case Image::FillMethod::None:
            break;
    }
    return UiFillMethod::None;
}

// What a component is to the layout, worked out once per component type: a type test per
// component and layout cost more than the rest of the walk. The answer depends only on the type,
// so it never goes stale.
enum class Role : uint8_t { Other, Ui, Control, Button, Slider, ScrollBar };

// An open-addressed table keyed by the address of the type's type_info. Entries are never removed,
// so a probe may stop at the first empty slot, and the fixed array keeps lookups off the heap.
class RoleCache {
  public:
    Role of(const Component& c) {
        const std::type_info* type = &typeid(c);
        // Alignment makes the lowest address bits much alike, so they are shifted out before
        // masking. The probe that follows wraps from slot 255 to slot 0.
        size_t h = (reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1);
        for (size_t probe = 0; probe < kSlots; ++probe, h = (h + 1) & (kSlots - 1)) {
            Slot& s = slots_[h];
            if (s.type == type) return s.role;
            if (!s.type) {
                s.type = type;
                s.role = find(c);
                return s.role;
            }
        }
        return find(c);  // more types than places: asked each time
    }

  private:
    static Role find(const Component& c) {
        if (!dynamic_cast<const UiComponent*>(&c)) return Role::Other;
        // The derived controls are tested before UiControl, which would match them too. A class
        // derived from Button, such as TouchButton, gets the Button role.
        if (dynamic_cast<const Button*>(&c)) return Role::Button;
        if (dynamic_cast<const Slider*>(&c)) return Role::Slider;
        if (dynamic_cast<const ScrollBar*>(&c)) return Role::ScrollBar;
        if (dynamic_cast<const UiControl*>(&c)) return Role::Control;
        return Role::Ui;
    }
    // Must stay a power of two, because the hash and the probe wrap with a mask of kSlots - 1.
    static constexpr size_t kSlots = 256;
    struct Slot {
        const std::type_info* type = nullptr;
        Role role = Role::Other;
    };
    std::array<Slot, kSlots> slots_{};
};

// Shared by the whole process. A lookup may write to the table without a lock, so callers must
// stay on one thread.
RoleCache& roles() {
    static RoleCache cache;
    return cache;
}

// Relies on the order of Role: every kind of control comes at or after Control, and a new one must
// be added there too.
bool isControl(Role r) {
    return r >= Role::Control;
}

// The root canvas an object is drawn by, and the first disabled canvas on its way up, if any.
struct CanvasChain {
    Canvas* root = nullptr;
    Canvas* disabled = nullptr;
};
// Climbs all the way up, overwriting root at each canvas, so the outermost one remains. With
// canvas B inside canvas A and both disabled, root is A and disabled is B, the nearer one.
CanvasChain canvasChainOf(const Object& o) {
    CanvasChain chain;
    for (const Object* a = &o; a; a = a->parent())
        if (Canvas* c = a->get<Canvas>()) {
            chain.root = c;
            if (!chain.disabled && !c->enabled()) chain.disabled = c;
        }
    return chain;
}
}  // namespace

// Room is reserved up front so that a UI of ordinary size does not grow these vectors during play;
// a larger one still can. Captures get a few places beyond the touches because held keys are
// recorded there too.
UiSystem::UiSystem() {
    current = this;
    lists_.reserve(16);
    hits_.reserve(256);
    canvases_.reserve(16);
    captures_.reserve(Input::kMaxTouches + 4);
    keyed_.reserve(16);
    keyedScratch_.reserve(16);
    buttons_.reserve(256);
    devLine_.reserve(256);
}

UiSystem::~UiSystem() {
    // A system created later may have taken the place already, and destroying this one must not
    // clear it.
    if (current == this) current = nullptr;
}

UiSystem* UiSystem::instance() {
    return current;
}

// ---- Layout ----

ScreenRect UiSystem::toScreen(const LayoutRect& r, float scale) const {
    // Flips from y up to y down: the rectangle's top edge, r.y + r.height, becomes its y. On a 720
    // pixel high screen at scale 1, a rectangle at y 20 with height 30 starts at 720 - 50 = 670.
    return {r.x * scale, static_cast<float>(screenH_) - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}

// Rebuilds everything that drawing, hit testing and focus read. It empties hits_, keyed_ and
// buttons_, so a caller must not be looping over one of them.
void UiSystem::layout() {
    screenW_ = Input::screenWidth();
    screenH_ = Input::screenHeight();
    // Controls this pass does not reach keep an older stamp, which takes them out of hit testing
    // and focus without having to visit them.
    ++stamp_;
    layoutFrame_ = frameNow();
    layoutEngine_ = Engine::current();
    dirty_ = false;
    hits_.clear();
    keyed_.clear();
    buttons_.clear();

    // Root canvases (no canvas above them) by sort order; equal orders keep the order they were made.
    canvases_.clear();
    for (const Ref<Canvas>& ref : Canvas::live()) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Object* parent = c->object().parent();
        if (parent && parent->getInParent<Canvas>(true)) continue;  // drawn by the canvas above it
        canvases_.push_back(c);
    }
    // A stable insertion sort: there are few canvases, and it needs no scratch memory.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    // Only the count goes back to zero; the lists stay in lists_ with the storage of their items.
    listCount_ = 0;
    for (Canvas* c : canvases_) {
        // Growing lists_ may move its elements, so the pointer to the list is taken afterwards and
        // used only during this canvas's walk.
        if (listCount_ == lists_.size()) lists_.emplace_back();
        UiDrawList& list = lists_[listCount_++];
        float scale = c->scaleFor(screenW_, screenH_);
        list.reset(Ref<Canvas>(c), c->sortOrder, scale);
        // The screen measured in reference pixels: 1920 pixels at scale 1.5 make 1280.
        LayoutRect full{0.f, 0.f, static_cast<float>(screenW_) / scale, static_cast<float>(screenH_) / scale};
        WalkContext ctx{&list, &c->object(), scale, false, {}};
        visit(c->object(), full, ctx);
    }
}

// Lays out one object, then its children, so children are drawn over their parent and later
// siblings over earlier ones. The context is passed by value: a clip set here reaches the children
// but not the siblings.
void UiSystem::visit(Object& o, const LayoutRect& parent, WalkContext ctx) {
    if (!o.activeInHierarchy()) return;
    // The object's live UI components, found with one type test each.
    constexpr size_t kMaxParts = 16;
    // Kept on the stack to avoid allocating on each visit. Live parts beyond the sixteenth are
    // neither laid out nor drawn.
    std::array<UiComponent*, kMaxParts> parts;
    size_t count = 0;
    UiRect* ui = nullptr;
    for (const auto& c : o.components()) {
        // The role test must come before the cast below, which is valid only for a UiComponent.
        if (c->destroyed() || roles().of(*c) == Role::Other) continue;
        auto* u = static_cast<UiComponent*>(c.get());
        switch (u->uiKind()) {
            case UiComponent::UiKind::Rect:
                // The first UiRect places the object; further ones are ignored.
                if (!ui) ui = static_cast<UiRect*>(u);
                break;
            case UiComponent::UiKind::Canvas:
                // Returning here drops the whole subtree. Nothing has been laid out or added to a
                // list yet, so there is nothing to undo.
                if (&o != ctx.canvasRoot && !u->enabled()) return;  // a nested canvas switched off
                break;
            default:
                if (u->isActiveAndEnabled() && count < kMaxParts) parts[count++] = u;
        }
    }
    if (&o == ctx.canvasRoot) ui = nullptr;  // a canvas always covers the whole screen
    LayoutRect r = parent;
    if (ui) {
        r = ui->place(parent);
        Vec3 s = o.transform().localScale();
        if (s.x != 1.f || s.y != 1.f) {
            // Scaling keeps the pivot point in place: x 50, width 100 and pivot 0.5 put it at 100,
            // so a scale of 2 gives width 200 and x 0. Children are placed inside the scaled
            // rectangle.
            float px = r.x + r.width * ui->pivot.x, py = r.y + r.height * ui->pivot.y;
            r.width *= s.x;
            r.height *= s.y;
            r.x = px - r.width * ui->pivot.x;
            r.y = py - r.height * ui->pivot.y;
        }
    }
    ScreenRect screen = toScreen(r, ctx.scale);

    // Controls first: they place their parts and set the look of their images before drawing.
    bool hittable = false;
    for (size_t i = 0; i < count; ++i) {
        if (parts[i]->uiKind() != UiComponent::UiKind::Control) continue;
        auto* control = static_cast<UiControl*>(parts[i]);
        control->setLayout(screen, ctx.scale, stamp_);
        hittable = true;
        switch (roles().of(*control)) {
            case Role::Button: {
                auto* button = static_cast<Button*>(control);
                button->refreshLook();
                // Buttons without a key are left out, so routeKeys has few to look at.
                if (button->key != Key::None || button->altKey != Key::None) keyed_.emplace_back(button);
                // The list is stored as an index, found by pointer subtraction, because an index
                // stays right when lists_ grows for a later canvas.
                buttons_.push_back({button, static_cast<size_t>(ctx.list - lists_.data())});
                break;
            }
            case Role::Slider:
                static_cast<Slider*>(control)->placeParts();
                break;
            case Role::ScrollBar:
                static_cast<ScrollBar*>(control)->placeParts();
                break;
            default:
                break;
        }
    }
    UiDrawList& list = *ctx.list;
    for (size_t i = 0; i < count; ++i) {
        UiComponent* part = parts[i];
        if (part->uiKind() == UiComponent::UiKind::Image) {
            auto* image = static_cast<Image*>(part);
            UiDrawItem& item = list.add();
            item.kind = UiDrawKind::Quad;
            item.rect = screen;
            item.color = image->drawnColor();
            // Assigning into the item's own string reuses the storage it kept from earlier frames.
            item.sprite.assign(image->drawnSprite());
            item.fillMethod = fillOf(image->fillMethod);
            // An image without a fill method is drawn whole, whatever its fill amount says.
            item.fillAmount = image->fillMethod == Image::FillMethod::None ? 1.f : image->fillAmount();
            item.fillFromEnd = image->fillFromEnd;
            item.cornerRadius = image->cornerRadius * ctx.scale;
            item.clipped = ctx.clipped;
            item.clip = ctx.clip;
            item.source = &o;
            // A raycast target covers what lies below it even when no control is there to take the
            // click.
            hittable |= image->raycastTarget;
        } else if (part->uiKind() == UiComponent::UiKind::Text) {
            auto* text = static_cast<Text*>(part);
            UiDrawItem& item = list.add();
            item.kind = UiDrawKind::Text;
            item.rect = screen;
            item.color = text->color;
            item.text.assign(text->text);
            item.textSize = text->fontSize * ctx.scale;
            item.textAlign = text->alignment;
            item.wrap = text->wrap;
            item.clipped = ctx.clipped;
            item.clip = ctx.clip;
            item.source = &o;
            hittable |= text->raycastTarget;
        } else if (part->uiKind() == UiComponent::UiKind::Control) {
            // A control's draw() is not told about clipping or the source object, so the items it
            // appended are found by index and completed here. If the list had 5 items and the
            // control added 3, items 5 to 7 are filled in.
            size_t first = list.size();
            static_cast<UiControl*>(part)->draw(list, screen, ctx.scale);
            for (size_t k = first; k < list.size(); ++k) {
                list.at(k).clipped = ctx.clipped;
                list.at(k).clip = ctx.clip;
                list.at(k).source = &o;
            }
        }
    }
    // One entry per object, pushed before its children, which keeps hits_ in drawing order. The
    // clip stored is the one inherited from above, since clipChildren does not cut the object
    // itself.
    if (hittable) hits_.push_back({&o, ctx.canvasRoot, screen, ctx.clip, ctx.clipped});

    if (ui && ui->clipChildren) {
        // Nested clips narrow each other: a child shows only where all the clipping rectangles
        // above it overlap.
        ctx.clip = ctx.clipped ? intersect(ctx.clip, screen) : screen;
        ctx.clipped = true;
    }
    for (size_t i = 0; i < o.children().size(); ++i)
        visit(*o.children()[i], r, ctx);
}

void UiSystem::ensureLayout() {
    // The last layout is reused only while the frame, the engine and the screen size are the same
    // and nothing has set dirty_. Repeated calls within a frame therefore cost little.
    if (dirty_ || layoutFrame_ != frameNow() || layoutEngine_ != Engine::current() ||
        screenW_ != Input::screenWidth() || screenH_ != Input::screenHeight())
        layout();
}

// ---- Hit testing ----

UiSystem::Hit UiSystem::hitDraw(Vec2 p) {
    // Reads hits_ as it stands, so callers bring the layout up to date first. The scan runs from
    // the last entry drawn, which makes the first match the topmost one.
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& e = hits_[i];
        if (!e.rect.contains(p) || (e.clipped && !e.clip.contains(p))) continue;
        Hit hit{e.object, nullptr};
        // The click goes to the nearest live control on the element or above it, within its canvas.
        for (Object* a = e.object; a; a = a->parent()) {
            for (const auto& c : a->components()) {
                if (!isControl(roles().of(*c))) continue;
                auto* control = static_cast<UiControl*>(c.get());
                // Interactable is not checked here: a control switched off is still returned, so
                // it covers what lies under it and the caller decides to do nothing.
                if (!c->destroyed() && control->isActiveAndEnabled() && control->layoutStamp() == stamp_) {
                    hit.control = control;
                    return hit;
                }
            }
            if (a == e.canvasRoot) break;
        }
        // The element blocks the point without having a control. Nothing below it is tried, and
        // the caller can still learn which object was hit.
        return hit;
    }
    return {};
}

// Takes a position in input space, whereas hitDraw works in draw space with y down.
UiSystem::Hit UiSystem::hitTest(Vec2 inputPosition) {
    ensureLayout();
    return hitDraw(toDraw(inputPosition));
}

// A control a finger or key can still work: live, interactable and laid out on an enabled canvas.
bool UiSystem::reachable(UiControl& control) {
    // This may run a full layout, which clears and refills keyed_, buttons_ and hits_.
    ensureLayout();
    return control.isActiveAndEnabled() && control.interactable && control.layoutStamp() == stamp_;
}

// ---- The frame ----

namespace {
// Whether any key went down or up this frame (a keyed button may have to act).
bool anyKeyChanged() {
    for (int k = 0; k < kKeyCount; ++k)
        if (Input::getKeyDown(static_cast<Key>(k)) || Input::getKeyUp(static_cast<Key>(k))) return true;
    return false;
}
}  // namespace

void UiSystem::beginFrame() {
    // Input moves on first, because all the key and touch queries below read the state it sets for
    // this frame.
    if (Input* input = Input::instance()) input->beginFrame();
    if (Input::getKeyDown(devOverlayKey)) devVisible_ = !devVisible_;
    // The layout of the last frame is out of date, but the frame draws from the one afterUpdate
    // makes: here it is made only for what needs it now. A finger going down or up, or one holding
    // a control, lays it out when it is asked for (ensureLayout); keyed buttons need it when a key
    // changed. A frame with no input lays out the UI once.
    dirty_ = true;
    if (anyKeyChanged()) layout();
    // Stale holds go before routing, so a finger does not drag a control that has since been
    // disabled. Focus comes before keys because routeKeys reads the consumed_ and navigating_ it
    // leaves behind.
    validateCaptures();
    routePointers();
    routeFocus();
    routeKeys();
}

void UiSystem::afterUpdate() {
    // Done without asking ensureLayout: the game's update may have changed the UI without setting
    // dirty_. The outline and the overlay must follow, since a layout resets the lists they are
    // added to.
    layout();
    updateFocus();
    if (focusVisible_ && focusedButton()) drawFocus();
    if (devVisible_) drawDevOverlay();
}

void UiSystem::sceneUnloading() {
    // The scene's controls go with it; a kept one (on a persistent object) must not stay held.
    for (const Capture& c : captures_)
        if (UiControl* control = c.control.get()) control->setHolder(UiControl::kNone);
    captures_.clear();
    keyed_.clear();
    hits_.clear();
    buttons_.clear();
    focus_ = {};
    focusHeld_ = {};
    focusScreen_ = {};
    navigating_ = false;
    // With the key forgotten, its later release does not click anything in the next scene.
    focusKey_ = Key::None;
    dirty_ = true;
}

// Drops holds whose control is gone, can no longer be reached or has a different holder.
void UiSystem::validateCaptures() {
    for (size_t i = 0; i < captures_.size();) {
        UiControl* control = captures_[i].control.get();
        if (control && reachable(*control) && control->holder() == captures_[i].finger) {
            ++i;
            continue;
        }
        // The capture and the holder are cleared before pointerLost runs, so the control already
        // counts as free inside the callback. The index stays put because the next capture has
        // moved into this place.
        captures_.erase(captures_.begin() + static_cast<long>(i));
        if (control && control->holder() != UiControl::kNone) {
            control->setHolder(UiControl::kNone);
            control->pointerLost();
            dirty_ = true;
        }
    }
}

void UiSystem::routePointers() {
    for (const Touch& t : Input::touches()) {
        PointerEvent e;
        e.finger = t.fingerId;
        e.position = toDraw(t.position);
        // Input has y up and draw space has y down, so a movement of (3, 5) becomes (3, -5).
        e.delta = {t.deltaPosition.x, -t.deltaPosition.y};
        auto captured = std::find_if(captures_.begin(), captures_.end(),
                                     [&](const Capture& c) { return c.finger == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (captured != captures_.end()) continue;
            ensureLayout();
            Hit hit = hitDraw(e.position);
            UiControl* control = hit.control;
            // A control that is switched off or already held swallows the touch. The finger gets
            // no capture, so its later movement and lift are ignored as well.
            if (!control || !control->interactable || control->held()) continue;
            captures_.push_back({t.fingerId, Ref<UiControl>(control)});
            e.rect = control->screenRect();
            e.scale = control->canvasScale();
            // The holder is set before the call, so held() is already true inside pointerDown. The
            // callback may change the UI, hence dirty_ afterwards.
            control->setHolder(t.fingerId);
            control->pointerDown(e);
            dirty_ = true;
            continue;
        }
        if (captured == captures_.end()) continue;
        UiControl* control = captured->control.get();
        // The control was destroyed while the finger was down, so there is nobody left to tell.
        if (!control) {
            captures_.erase(captured);
            continue;
        }
        e.rect = control->screenRect();
        e.scale = control->canvasScale();
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            control->pointerDrag(e);
            continue;
        }
        // The control pointer was read before this erase, which makes the iterator invalid.
        captures_.erase(captured);
        control->setHolder(UiControl::kNone);
        bool over = false;
        // Any other ending, such as a cancelled touch, leaves over false and so does not count as
        // a click. The hit is tested before pointerUp, which may change what lies under the
        // finger.
        if (t.phase == TouchPhase::Ended) {
            ensureLayout();
            over = hitDraw(e.position).control == control;
        }
        control->pointerUp(e, over);
        dirty_ = true;
    }
}

void UiSystem::routeKeys() {
    // On a navigable screen the east button is the back key: it works the buttons keyed to Escape.
    const bool padBack = navigating_ && Input::getKeyDown(Key::GamepadB);
    // The loop runs on a copy because reachable() can lay out the UI and refill keyed_ in the
    // middle of it.
    keyedScratch_.assign(keyed_.begin(), keyed_.end());
    for (const Ref<Button>& ref : keyedScratch_) {
        Button* button = ref.get();
        if (!button) continue;
        PointerEvent e;
        e.finger = UiControl::kKeyHolder;
        e.rect = button->screenRect();
        // A key has no position, so the centre of the button stands in for the finger.
        e.position = e.rect.center();
        e.scale = button->canvasScale();
        auto keyDown = [&](Key k) {
            // The key that pressed the focused button this frame must not also work a button keyed
            // to it.
            return k != Key::None && k != consumed_ &&
                   (Input::getKeyDown(k) || (k == Key::Escape && padBack));
        };
        auto keyUp = [&](Key k) {
            return k != Key::None &&
                   (Input::getKeyUp(k) || (k == Key::Escape && Input::getKeyUp(Key::GamepadB)));
        };
        // The check of reachable() comes last because it may run a layout; the hit test below
        // relies on that layout being current.
        if ((keyDown(button->key) || keyDown(button->altKey)) && !button->held() && reachable(*button)) {
            // A key works its button only when a finger could: a covered button stays untouched.
            if (hitDraw(e.position).control != button) continue;
            captures_.push_back({UiControl::kKeyHolder, Ref<UiControl>(button)});
            button->setHolder(UiControl::kKeyHolder);
            button->pointerDown(e);
            dirty_ = true;
        } else if ((keyUp(button->key) || keyUp(button->altKey)) &&
                   button->holder() == UiControl::kKeyHolder) {
            // Captures are matched by button, not by finger, since all key holds share kKeyHolder.
            // The holder test above keeps a key's release from ending a finger's hold.
            std::erase_if(captures_, [&](const Capture& c) { return c.control.get() == button; });
            button->setHolder(UiControl::kNone);
            button->pointerUp(e, reachable(*button));
            dirty_ = true;
        }
    }
}

// ---- Focus ----

namespace {
// Values start at 0, which leaves -1 free to mean no direction.
enum Direction { kUp, kDown, kLeft, kRight, kNext, kPrevious };

// Reading order: rows from the top (centres within a band count as one row), then left to right.
bool readsBefore(const ScreenRect& a, const ScreenRect& b) {
    // The row height is in screen pixels. Centres at y 30 and 40 both fall in row 1 (24 up to 48),
    // so their x decides the order.
    constexpr float kRow = 24.f;
    float ra = std::floor(a.center().y / kRow), rb = std::floor(b.center().y / kRow);
    if (ra != rb) return ra < rb;
    return a.center().x < b.center().x;
}

// Where the stick points once it is pushed past half way; it lets go below a third, so a stick
// resting near the mark does not flicker between moves.
int stickDirection(int held) {
    float x = Input::gamepadAxis(GamepadAxis::LeftX), y = Input::gamepadAxis(GamepadAxis::LeftY);
    float m = std::max(std::fabs(x), std::fabs(y));
    // At 0.4 a direction already held goes on, while a stick at rest still reads as none. When
    // both axes are equally strong, the vertical one wins.
    if (m < (held >= 0 ? 0.33f : 0.5f)) return -1;
    if (std::fabs(x) > std::fabs(y)) return x > 0.f ? kRight : kLeft;
    return y > 0.f ? kDown : kUp;  // the stick's y is positive downwards
}

// Mouse buttons are among the keys, and a click must not bring the focus outline back.
bool isMouseKey(Key k) {
    return k == Key::MouseLeft || k == Key::MouseRight || k == Key::MouseMiddle;
}
}  // namespace

// The gamepad's button counts as back only while a navigable screen is on top; elsewhere the game
// may use it for other things.
bool UiSystem::backPressed() {
    return Input::getKeyDown(Key::Escape) ||
           (current && current->navigating_ && Input::getKeyDown(Key::GamepadB));
}

// A button the focus may rest on: one a finger could press at its centre now.
bool UiSystem::focusable(const Button& b) {
    // The stamp is compared without refreshing the layout, so callers make sure of a current one
    // first.
    if (b.destroyed() || !b.isActiveAndEnabled() || !b.interactable || b.layoutStamp() != stamp_)
        return false;
    const ScreenRect& r = b.screenRect();
    Vec2 c = r.center();
    if (r.width <= 0.f || r.height <= 0.f || c.x < 0.f || c.y < 0.f || c.x > static_cast<float>(screenW_) ||
        c.y > static_cast<float>(screenH_))
        return false;
    // An image on a child of the button passes this test, because hitDraw climbs from it to the
    // button; something unrelated on top fails it.
    return hitDraw(c).control == &b;
}

void UiSystem::updateFocus() {
    ensureLayout();
    // The screen on top is the canvas of the last laid-out button a finger could press.
    size_t top = 0;
    bool found = false;
    // buttons_ is in drawing order, so the search from its end meets the topmost canvas first.
    for (size_t i = buttons_.size(); i-- > 0;)
        if (focusable(*buttons_[i].button)) {
            top = buttons_[i].list;
            found = true;
            break;
        }
    Canvas* screen = found ? lists_[top].canvas().get() : nullptr;
    // A screen on top that is not navigable turns focus off, even with a navigable one underneath.
    navigating_ = screen && screen->navigable;
    if (!navigating_) {
        focus_ = {};
        focusScreen_ = {};
        return;
    }
    // The old focus counts only on the same canvas, so a newly opened screen chooses its own
    // starting button.
    Button* kept = focusScreen_.get() == screen ? focus_.get() : nullptr;
    Button* best = nullptr;
    for (const FocusEntry& e : buttons_) {
        if (e.list != top || !focusable(*e.button)) continue;
        // A button that had the focus and can still take it wins at once, whatever the ranks of
        // the others.
        if (e.button == kept) {
            best = kept;
            break;
        }
        // With ranks 0, 2 and 2, the choice is between the two 2s and falls on the one that reads
        // first.
        if (!best || e.button->focusRank > best->focusRank ||
            (e.button->focusRank == best->focusRank &&
             readsBefore(e.button->screenRect(), best->screenRect())))
            best = e.button;
    }
    focus_ = Ref<Button>(best);
    focusScreen_ = Ref<Canvas>(screen);
    focusList_ = top;
}

// Works on the focus, list index and layout that updateFocus settled, so it must run after it.
void UiSystem::moveFocus(int direction) {
    Button* from = focus_.get();
    if (!from) return;
    const ScreenRect& at = from->screenRect();
    Button* best = nullptr;
    if (direction == kNext || direction == kPrevious) {
        // The neighbour in reading order, round the end to the other side.
        Button* first = nullptr;
        for (const FocusEntry& e : buttons_) {
            if (e.list != focusList_ || e.button == from || !focusable(*e.button)) continue;
            const ScreenRect& r = e.button->screenRect();
            bool after = direction == kNext ? readsBefore(at, r) : readsBefore(r, at);
            auto nearer = [&](Button* than) {
                return direction == kNext ? readsBefore(r, than->screenRect())
                                          : readsBefore(than->screenRect(), r);
            };
            // One pass finds both the nearest button on the wanted side and the far end to wrap
            // to. With A, B, C in order, Next from C finds nothing after it and takes A; Previous
            // from A takes C.
            if (after && (!best || nearer(best))) best = e.button;
            if (!first || nearer(first)) first = e.button;
        }
        if (!best) best = first;
    } else {
        // The nearest button that way, a sideways step counting twice its distance.
        const Vec2 axis = direction == kUp     ? Vec2(0.f, -1.f)
                          : direction == kDown ? Vec2(0.f, 1.f)
                          : direction == kLeft ? Vec2(-1.f, 0.f)
                                               : Vec2(1.f, 0.f);
        float bestScore = 0.f;
        for (const FocusEntry& e : buttons_) {
            if (e.list != focusList_ || e.button == from || !focusable(*e.button)) continue;
            Vec2 d = e.button->screenRect().center() - at.center();
            float along = d.x * axis.x + d.y * axis.y;
            // Buttons level with this one or behind it are not candidates; they must lie at least
            // a pixel that way.
            if (along < 1.f) continue;
            // The cross product gives the sideways distance. Going right, a button at offset (100,
            // 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the first is taken.
            float score = along + 2.f * std::fabs(d.x * axis.y - d.y * axis.x);
            if (!best || score < bestScore) {
                best = e.button;
                bestScore = score;
            }
        }
    }
    // With no button that way, the focus stays where it is.
    if (best) focus_ = Ref<Button>(best);
}

void UiSystem::routeFocus() {
    // Cleared each frame, so it affects only the routeKeys call that follows.
    consumed_ = Key::None;
    // Touch and the mouse hide the outline; a key or the gamepad brings it back.
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) focusVisible_ = false;
    if (Input::mousePosition() != lastMouse_) {
        lastMouse_ = Input::mousePosition();
        focusVisible_ = false;
    }

    // The focused button pressed by a key goes up with that key, clicking if it is still there.
    if (focusKey_ != Key::None && Input::getKeyUp(focusKey_)) {
        focusKey_ = Key::None;
        Button* b = focusHeld_.get();
        focusHeld_ = {};
        // The hold may have ended in the meantime, for example through validateCaptures; then the
        // key's release does nothing.
        if (b && b->holder() == UiControl::kKeyHolder) {
            std::erase_if(captures_, [&](const Capture& c) { return c.control.get() == b; });
            b->setHolder(UiControl::kNone);
            PointerEvent e;
            e.finger = UiControl::kKeyHolder;
            e.rect = b->screenRect();
            e.position = e.rect.center();
            e.scale = b->canvasScale();
            b->pointerUp(e, reachable(*b));
            dirty_ = true;
        }
    }

    int direction = -1;
    const int stick = stickDirection(stickDirection_);
    // Only a change of direction counts, so a stick kept to one side moves the focus once.
    if (stick != stickDirection_) {
        stickDirection_ = stick;
        direction = stick;
    }
    bool keyInput = direction >= 0;
    for (int k = 1; k < kKeyCount && !keyInput; ++k)
        keyInput = Input::getKeyDown(static_cast<Key>(k)) && !isMouseKey(static_cast<Key>(k));
    // Frames without such input stop here and need no layout for the focus.
    if (!keyInput) return;

    auto down = [](Key a, Key b) { return Input::getKeyDown(a) || Input::getKeyDown(b); };
    // Later tests overwrite earlier ones: a key beats the stick, right beats left, and Tab beats
    // them all.
    if (down(Key::GamepadDpadUp, Key::UpArrow)) direction = kUp;
    if (down(Key::GamepadDpadDown, Key::DownArrow)) direction = kDown;
    if (down(Key::GamepadDpadLeft, Key::LeftArrow)) direction = kLeft;
    if (down(Key::GamepadDpadRight, Key::RightArrow)) direction = kRight;
    if (Input::getKeyDown(Key::Tab))
        direction = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift) ? kPrevious : kNext;
    Key press = Key::None;
    for (Key k : {Key::GamepadA, Key::Return, Key::Space})
        if (Input::getKeyDown(k)) press = k;

    // Buttons may have appeared or gone since the last frame's focus was chosen, so it is settled
    // again before it is moved or pressed.
    updateFocus();
    const bool wasShown = focusVisible_;
    focusVisible_ = true;
    if (!navigating_) return;
    // The first move only shows where the focus is.
    if (direction >= 0 && wasShown) moveFocus(direction);
    // A press acts even if the outline was hidden until now; only the move is held back.
    Button* b = focus_.get();
    if (press == Key::None || !b) return;
    // Set before the held() check, so the key is used up even when the button is already held and
    // cannot be pressed again.
    consumed_ = press;
    if (b->held()) return;
    // The press path a finger takes, held by the key until it goes up.
    PointerEvent e;
    e.finger = UiControl::kKeyHolder;
    e.rect = b->screenRect();
    e.position = e.rect.center();
    e.scale = b->canvasScale();
    captures_.push_back({UiControl::kKeyHolder, Ref<UiControl>(b)});
    b->setHolder(UiControl::kKeyHolder);
    b->pointerDown(e);
    focusKey_ = press;
    // The pressed button is remembered apart from focus_, because the focus can move on while the
    // key is still down.
    focusHeld_ = Ref<Button>(b);
    dirty_ = true;
}

// Needs a live focused button, which afterUpdate checks before calling. The items go at the end of
// the canvas's list, over everything else on it, and unclipped because add() resets the clip.
void UiSystem::drawFocus() {
    if (focusList_ >= listCount_) return;
    const ScreenRect r = focus_.get()->screenRect();
    UiDrawList& list = lists_[focusList_];
    // A light ring between two dark ones, so it reads on light and dark screens alike.
    auto ring = [&](float out, float width, Vec4 color) {
        const ScreenRect o{r.x - out, r.y - out, r.width + 2.f * out, r.height + 2.f * out};
        // The left and right sides fit between the top and bottom ones. Overlapping corners would
        // blend twice and look darker, as the dark colour is not fully opaque.
        const ScreenRect sides[] = {{o.x, o.y, o.width, width},
                                    {o.x, o.bottom() - width, o.width, width},
                                    {o.x, o.y + width, width, o.height - 2.f * width},
                                    {o.right() - width, o.y + width, width, o.height - 2.f * width}};
        for (const ScreenRect& side : sides) {
            UiDrawItem& item = list.add();
            item.kind = UiDrawKind::Quad;
            item.rect = side;
            item.color = color;
        }
    };
    const float s = list.scale();
    // The dark ring reaches from 11 to 2 reference pixels outside the button. The light one is
    // drawn over it from 9 to 4, leaving 2 pixels of dark on each side.
    ring(11.f * s, 9.f * s, {0.05f, 0.05f, 0.1f, 0.9f});
    ring(9.f * s, 5.f * s, {1.f, 0.86f, 0.2f, 1.f});
}

// ---- Play scripts ----

ButtonLookup UiSystem::findButton(std::string_view operation) {
    // A script may have changed the UI since the last pass, so the answer rests on a fresh layout.
    layout();
    ButtonLookup result;
    Engine* engine = Engine::current();
    if (!engine) {
        result.why = "no engine is running";
        return result;
    }
    std::vector<Button*> all;
    for (auto slot : {World::kRunning, World::kPersistent})
        for (Object* root : engine->world().roots(slot))
            root->getAllInChildren<Button>(all, true);

    // The rank rises with the number of checks a button passed, and the reason from the highest
    // rank is reported. If one button is inactive (1) and another is covered (4), the caller hears
    // about the covered one; among equals the first is kept.
    int bestRank = -1;
    for (Button* b : all) {
        if (b->destroyed() || !b->boundTo(operation)) continue;
        std::string path = b->object().path();
        auto fail = [&](int rank, std::string why) {
            if (rank > bestRank) {
                bestRank = rank;
                result.why = "the button " + path + " " + why;
                // A failed lookup names a button too, so callers must go by found.
                result.button = Ref<Button>(b);
            }
        };
        if (!b->object().activeInHierarchy()) {
            fail(1, "is inactive");
            continue;
        }
        if (!b->enabled()) {
            fail(1, "is disabled");
            continue;
        }
        CanvasChain chain = canvasChainOf(b->object());
        if (!chain.root) {
            fail(1, "is not on a canvas");
            continue;
        }
        if (chain.disabled) {
            fail(2, "is on a disabled canvas (" + chain.disabled->object().path() + ")");
            continue;
        }
        if (b->layoutStamp() != stamp_) {
            fail(2, "is not laid out on any canvas");
            continue;
        }
        if (!b->interactable) {
            fail(3, "is not interactable");
            continue;
        }
        ScreenRect screen{0.f, 0.f, static_cast<float>(screenW_), static_cast<float>(screenH_)};
        // Samples are taken from the visible part alone: a button from x -50 to 50 is tested
        // between 0 and 50, with its centre sample at 25.
        ScreenRect r = intersect(b->screenRect(), screen);
        if (r.width <= 0.f || r.height <= 0.f) {
            fail(3, "is off the screen");
            continue;
        }
        // The centre first, then points spread over the rest of the button.
        static constexpr float kSamples[][2] = {{0.5f, 0.5f},   {0.25f, 0.25f}, {0.75f, 0.25f},
                                                {0.25f, 0.75f}, {0.75f, 0.75f}, {0.5f, 0.15f},
                                                {0.5f, 0.85f},  {0.15f, 0.5f},  {0.85f, 0.5f}};
        bool hitSelf = false;
        for (const auto& s : kSamples) {
            Vec2 p{r.x + r.width * s[0], r.y + r.height * s[1]};
            // One uncovered point is enough, and that point is returned as the place to press.
            if (hitDraw(p).control == b) {
                result.found = true;
                result.position = toInput(p);
                result.button = Ref<Button>(b);
                result.why.clear();
                hitSelf = true;
                break;
            }
        }
        if (hitSelf) return result;
        // The centre decides the reason given. A hit there names what covers the button; no hit at
        // all means a clip rectangle cut it off.
        Hit cover = hitDraw(r.center());
        if (cover.object)
            fail(4, "is covered by " + cover.object->path());
        else
            fail(4, "is clipped out of view");
    }
    if (bestRank < 0) result.why = "no button is bound to " + std::string(operation);
    return result;
}

UiSystem::Held UiSystem::findHeld(std::string_view operation) {
    Held held;
    for (const Capture& c : captures_) {
        // Captures hold controls of all kinds, so the cast picks out the buttons. A key hold
        // matches too, with kKeyHolder as its finger; without a match the result is left at its
        // defaults.
        auto* b = dynamic_cast<Button*>(c.control.get());
        if (b && b->boundTo(operation) && b->holder() == c.finger) {
            held.button = Ref<Button>(b);
            held.finger = c.finger;
            held.position = toInput(b->screenRect().center());
            return held;
        }
    }
    return held;
}

// ---- Developer overlay ----

int UiSystem::addDevRows(std::function<void(DevGui&)> rows) {
    // Ids count upwards and are not handed out again, so removing rows by an old id leaves newer
    // ones alone.
    devRows_.emplace_back(nextDevRows_, std::move(rows));
    return nextDevRows_++;
}

void UiSystem::removeDevRows(int id) {
    std::erase_if(devRows_, [id](const auto& r) { return r.first == id; });
}

void UiSystem::drawDevOverlay() {
    // Taken after the canvases' lists and never sorted among them, so the overlay is drawn last.
    if (listCount_ == lists_.size()) lists_.emplace_back();
    UiDrawList& list = lists_[listCount_++];
    list.reset(nullptr, 1 << 30, 1.f);

    // The measured time of a frame's work (the last one drawn included), split into its logic and its
    // drawing, and the real rate of frames, all smoothed; the fixed step the game advances by is
    // shown beside them.
    float work = static_cast<float>(Time::measuredFrameTime());
    float interval = static_cast<float>(Time::measuredFrameInterval());
    const TimeState* t = Engine::current() ? &Engine::current()->time() : nullptr;
    const float logic = t ? static_cast<float>(t->logicSeconds) : 0.f;
    const float draw = t ? static_cast<float>(t->drawSeconds) : 0.f;
    // Each frame moves the kept value a tenth of the way to the new one: 10 followed by 20 gives
    // 11. A kept value of zero takes the first measurement whole, so the display does not creep up
    // from nothing.
    auto smooth = [](float& kept, float now) { kept = kept <= 0.f ? now : kept + (now - kept) * 0.1f; };
    smooth(smoothedFrame_, work);
    smooth(smoothedInterval_, interval);
    smooth(smoothedLogic_, logic);
    smooth(smoothedDraw_, draw);
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "frame %.2f ms  %.0f fps  logic %.2f ms  draw %.2f ms  step %.1f ms  scale %.3g  %d x %d",
                  smoothedFrame_ * 1000.f, smoothedInterval_ > 0.f ? 1.f / smoothedInterval_ : 0.f,
                  smoothedLogic_ * 1000.f, smoothedDraw_ * 1000.f, Time::unscaledDeltaTime() * 1000.f,
                  static_cast<double>(Time::timeScale()), screenW_, screenH_);
    // Leaves a margin of 8 pixels on both sides when the screen is narrower than 736.
    devGui_.begin(list, {8.f, 8.f}, std::min(720.f, static_cast<float>(screenW_) - 16.f), "Developer (F1)");
    devGui_.text(buf);
    for (auto& [id, rows] : devRows_)
        if (rows) rows(devGui_);
    const auto& history = Log::history();
    // A negative devLogLines counts as zero; converted directly it would become a huge size. Since
    // n never exceeds the history's size, the start index below cannot wrap: 3 lines with a limit
    // of 10 start at 0.
    size_t n = std::min(history.size(), static_cast<size_t>(std::max(0, devLogLines)));
    for (size_t i = history.size() - n; i < history.size(); ++i)
        devGui_.text(history[i], Vec4(0.8f, 0.9f, 1.f, 1.f));
    devGui_.end();
}

}  // namespace engine
