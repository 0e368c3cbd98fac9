// UiComponent: the base of the UI's own components, telling the layout what each one is with a
// single check instead of one type test per kind.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class UiComponent : public Component {
  public:
    enum class UiKind : uint8_t { Rect, Canvas, Image, Text, Control };
    UiKind uiKind() const { return uiKind_; }

  protected:
    explicit UiComponent(UiKind kind) : uiKind_(kind) {}

  private:
    UiKind uiKind_;
};

}  // namespace engine
