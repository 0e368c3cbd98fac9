// HealthBarView: shows a creature's health bar (an Image's fill amount) as a red bar floating over
// it, shrinking with the fill and gone once it is empty.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace content {

class HealthBarView : public engine::Component {
  public:
    engine::Ref<engine::Image> health;
    engine::ObjectRef bar;  // a unit-wide bar, scaled along x
    float width = 1.2f;

    void lateUpdate() override {
        engine::Image* h = health.get();
        engine::Object* b = bar.get();
        if (!h || !b) return;
        const float fill = h->fillAmount();
        if (fill <= 0.f) {
            b->setActive(false);
            return;
        }
        engine::Vec3 s = b->transform().localScale();
        s.x = width * fill;
        b->transform().setLocalScale(s);
    }
};

}  // namespace content
