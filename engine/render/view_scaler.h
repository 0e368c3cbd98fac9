// ViewScaler: picks the resolution the 3D view is drawn at, as a share of the frame's size, from how
// long the frame's drawing takes.
//
// A device that draws the frame within its budget keeps it sharp (scale 1); one that does not (a
// software rasteriser, a slow phone) draws fewer pixels and the renderer stretches them to the
// frame, while the UI stays at full resolution on top. The scale moves on the median of the last
// frames: down to the step that should fit, up one step at a time and only when the larger view
// should still fit with room to spare, waiting after each change for the new figure to show, so it
// settles instead of hunting. Stretching the view over the frame has a cost of its own (on a
// software rasteriser it is a full-screen pass): a step down that does not make the view at least
// 5 % faster is undone, and no smaller step is tried again for kRetryWindows windows (about ten
// seconds at 60 fps: the next scene may cost otherwise) or until reset(). It never changes what the
// game does, only how sharp the picture is.
#pragma once

#include <array>

namespace engine {

class ViewScaler {
  public:
    // The scales the view can take, sharpest first. A half-size view has a quarter of the pixels.
    static constexpr std::array<float, 5> kSteps = {1.f, 0.85f, 0.7f, 0.6f, 0.5f};
    // Frames measured before the scale may move again (also the window of the median).
    static constexpr int kWindow = 15;
    static constexpr int kRetryWindows = 40;

    // Milliseconds a frame may take to draw; at or under 0 the scale stays where it is.
    double budgetMs = 3.0;

    // The scale to draw the next view at.
    float scale() const { return kSteps[step_]; }
    // Takes the measured drawing time of a frame whose view was drawn at scale() (measurements of
    // views drawn at another scale, which arrive late from the GPU, are given with their own scale and
    // ignored).
    void addMeasurement(double ms, float drawnAt);
    // Back to full size and no history (a new device, a resized frame).
    void reset();

  private:
    int step_ = 0;
    int floor_ = static_cast<int>(kSteps.size()) - 1;  // the smallest step worth drawing at
    int retryIn_ = 0;                                  // windows until floor_ is lifted again
    std::array<double, kWindow> recent_{};
    int count_ = 0;
    // The step the last window stepped down from and its median: this window tells whether it paid.
    int cameFrom_ = -1;
    double cameFromMedian_ = 0.0;
};

}  // namespace engine
