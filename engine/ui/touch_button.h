// TouchButton: an on-screen button of the touch controls (sprint, attack, swim up and down).
//
// Like a Button, it runs its press bindings when a finger goes down on it and its release bindings
// when the finger lifts; its press binding can be switched off and on at run time (a sprint button
// that stops working while stamina is empty). held() reads whether a finger is on it.
#pragma once

#include "engine/ui/button.h"

namespace engine {

class TouchButton : public Button {
  public:
    void setPressBindingEnabled(bool on) { pressEnabled_ = on; }
};

}  // namespace engine
