// OverdrawCounter: the pixels a frame writes, the 3D view and the UI apart (RenderSystem::measureOverdraw).
//
// It counts with desktop GL's sample counter and waits for the frame to read it, so only benchmarks
// turn it on, for a frame they do not time. OpenGL ES (the browser) has no such counter: there it
// reports 0.
#pragma once

namespace engine {

struct RenderStats;

class OverdrawCounter {
  public:
    // Starts counting the 3D view's pixels when `on`; the other calls of this frame follow it.
    void beginScene(bool on);
    // Ends the 3D view's count and starts the UI's.
    void beginUi();
    // Ends the UI's count and puts both, per pixel of the width x height frame, into `stats`.
    void end(int width, int height, RenderStats& stats);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

  private:
    unsigned queries_[2] = {0, 0};
    bool counting_ = false;
};

}  // namespace engine
