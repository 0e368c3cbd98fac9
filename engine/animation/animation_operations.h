// Registers the bindable operations of the animation components ("ClipPlayer.play",
// "ClipPlayer.stop", "Animator.rebind") so that buttons, events and play scripts can call them.
// Safe to call more than once.
#pragma once

namespace engine {

void registerAnimationOperations();

}  // namespace engine
