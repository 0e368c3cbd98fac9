/*
 * Turns the UI system's draw lists into painter calls. Items are painted in list order, so later
 * ones cover earlier ones, and each item carries its own clip, colour and fill settings. Quads
 * first try to resolve their sprite name to a built-in icon and otherwise become plain, rounded or
 * partly filled rectangles. No state is kept here between items or frames.
 */
#include "engine/render/canvas_drawer.h"

#include "engine/render/ui_painter.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

PixelRect toPixels(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

TextAlign toAlign(UiTextAlign a) {
    return a == UiTextAlign::Center  ? TextAlign::Center
           : a == UiTextAlign::Right ? TextAlign::Right
                                     : TextAlign::Left;
}

void drawQuad(UiPainter& p, const UiDrawItem& item) {
    PixelRect r = toPixels(item.rect);
    Icon icon = item.sprite.empty() ? Icon::None : UiPainter::iconForSprite(item.sprite);
    if (icon != Icon::None) {
        // Icons keep their aspect, centred in the rectangle.
        float side = std::min(r.width, r.height);
        // A 100 x 40 rectangle gives a side of 40, shifted right by 30 so the icon sits in the
        // middle.
        PixelRect sq{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
        switch (item.fillMethod) {
            case UiFillMethod::Radial:
                // The sweep is laid down first at 35% of the item's alpha, so the full-strength
                // icon stays readable over it.
                p.radialFill(sq, item.fillAmount, item.color * Vec4(1.f, 1.f, 1.f, 0.35f));
                p.icon(icon, sq, item.color);
                return;
            case UiFillMethod::Horizontal:
                p.icon(icon, sq, item.color, item.fillAmount);
                return;
            default:
                p.icon(icon, sq, item.color);
                return;
        }
    }
    // The partial fills return here, so corner radius and the sprite highlight below apply only to
    // unfilled quads.
    switch (item.fillMethod) {
        case UiFillMethod::Horizontal:
            p.horizontalFill(r, item.fillAmount, item.color, item.fillFromEnd);
            return;
        case UiFillMethod::Vertical:
            p.verticalFill(r, item.fillAmount, item.color, item.fillFromEnd);
            return;
        case UiFillMethod::Radial:
            p.radialFill(r, item.fillAmount, item.color);
            return;
        case UiFillMethod::None:
            break;
    }
    if (item.cornerRadius > 0.f)
        p.roundedRect(r, item.cornerRadius, item.color);
    else
        p.rect(r, item.color);
    // Named sprites we have no picture for (button faces, panels) get a soft highlight on their top
    // half, so buttons read as buttons rather than flat boxes.
    if (!item.sprite.empty() && r.height > 8.f) {
        // Insets the highlight to stay clear of rounded corners, but by at most a quarter of the
        // height: height 40 and radius 16 give 10, not 16.
        float inset = std::min(item.cornerRadius, r.height * 0.25f);
        // Multiplying by the item's alpha makes the highlight fade with its button.
        p.rect({r.x + inset, r.y + 2.f, r.width - 2.f * inset, r.height * 0.4f},
               Vec4(1.f, 1.f, 1.f, 0.12f * item.color.w));
    }
}

}  // namespace

void drawUiList(UiPainter& p, const UiDrawList& list) {
    for (const UiDrawItem& item : list.items()) {
        // The matching pop follows the switch, so the cases must break rather than return, or this
        // clip would stay on for later items.
        if (item.clipped) p.pushClip(toPixels(item.clip));
        switch (item.kind) {
            case UiDrawKind::Quad:
                drawQuad(p, item);
                break;
            case UiDrawKind::Circle: {
                PixelRect r = toPixels(item.rect);
                // A circle whose sprite has an icon takes the quad path, which also honours its
                // fill settings; the others are drawn as a whole disc.
                if (!item.sprite.empty() && UiPainter::iconForSprite(item.sprite) != Icon::None) {
                    drawQuad(p, item);
                } else {
                    p.icon(Icon::Circle, r, item.color);
                }
                break;
            }
            case UiDrawKind::Text:
                if (item.wrap)
                    p.textWrapped(item.text, toPixels(item.rect), item.textSize, item.color,
                                  toAlign(item.textAlign));
                else
                    p.text(item.text, toPixels(item.rect), item.textSize, item.color,
                           toAlign(item.textAlign));
                break;
        }
        if (item.clipped) p.popClip();
    }
}

void drawCanvases(UiPainter& painter) {
    if (UiSystem* ui = UiSystem::instance())
        for (const UiDrawList& list : ui->drawLists())
            drawUiList(painter, list);
}

}  // namespace engine
