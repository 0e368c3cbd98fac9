// ButtonAnimationActive: runs a button's idle animation only while its canvas is shown, through the
// animator's bool "Play".
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace game {

class ButtonAnimationActive : public engine::Component {
  public:
    // The object's own animator when left unset.
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::Canvas> can_;

    void start() override;
    void update() override;
};

}  // namespace game
