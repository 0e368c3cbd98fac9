/*
 * Builds a panel as draw items, top to bottom: begin adds the background, each text call adds a
 * row and moves the cursor down, and end fixes the height. Outside a begin and end pair, text and
 * end do nothing.
 */
#include "engine/ui/dev_gui.h"

namespace engine {

void DevGui::begin(UiDrawList& list, Vec2 topLeft, float width, std::string_view title) {
    list_ = &list;
    origin_ = topLeft;
    width_ = width;
    cursor_ = padding;
    background_ = list.size();
    UiDrawItem& bg = list.add();
    bg.color = panelColor;
    bg.cornerRadius = 4.f;
    if (!title.empty()) text(title, titleColor);
}

void DevGui::text(std::string_view line, Vec4 color) {
    if (!list_) return;
    UiDrawItem& item = list_->add();
    item.kind = UiDrawKind::Text;
    item.rect = {origin_.x + padding, origin_.y + cursor_, width_ - 2.f * padding, rowHeight};
    item.color = color;
    item.text.assign(line);
    item.textSize = rowHeight * 0.75f;
    cursor_ += rowHeight;
}

ScreenRect DevGui::end() {
    if (!list_) return {};
    // With the default sizes, a title and one row give 6 + 20 + 20 + 6 = 52 pixels.
    ScreenRect r{origin_.x, origin_.y, width_, cursor_ + padding};
    // The background was added first so it lies under the rows; it learns its height now.
    list_->at(background_).rect = r;
    list_ = nullptr;
    return r;
}

}  // namespace engine
