// PassTimer: wall-clock time of each part of a frame (RenderSystem::measurePasses).
//
// Each lap waits until the GPU has done the work queued so far, so a part's time is its drawing to
// completion; the waits slow the whole frame, so only benchmarks looking for where a frame goes turn
// it on.
#pragma once

namespace engine {

class PassTimer {
  public:
    // Starts the frame's first part (waiting for what came before it); `on` false makes every lap
    // of this frame do nothing.
    void start(bool on);
    // Waits for the work queued so far and adds the milliseconds since the last lap to `slot`.
    void lap(double& slot);

  private:
    bool on_ = false;
    double lapStart_ = 0.0;  // seconds, steady clock
};

}  // namespace engine
