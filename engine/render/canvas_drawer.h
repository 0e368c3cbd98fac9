// Draws the UI canvases that the UI layout produced this frame, back to front.
#pragma once

namespace engine {

class UiPainter;
class UiDrawList;

void drawUiList(UiPainter& painter, const UiDrawList& list);
// Every list of the UI system, in its order (lowest sort order first).
void drawCanvases(UiPainter& painter);

}  // namespace engine
