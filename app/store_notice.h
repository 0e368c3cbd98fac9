// The store notice: a band over the top of the screen that tells the player the preference store's
// problem (progress cannot be saved: the store cannot be opened or written, the disk is full or
// failing), for some seconds from the frame after the problem began, and again each time saving
// fails anew after it had worked again. Nothing is drawn when the store has nothing to say.
#pragma once

namespace engine {
class RenderSystem;
}

namespace app {

// How long the band stays on screen, in seconds of unscaled time from its first drawing.
inline constexpr double kStoreNoticeSeconds = 8.0;

// Adds the band as an overlay over the UI; returns the overlay's id.
int addStoreNoticeOverlay(engine::RenderSystem& renderer);

}  // namespace app
