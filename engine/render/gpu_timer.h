// GpuTimer: how long the GPU took over a stretch of commands, read back a few frames later without
// waiting for it.
//
// Each begin/end pair uses one of a few query objects in turn; take() gives the newest finished
// one. A software rasteriser's timer queries do not see its drawing threads (they report a fraction
// of the real time), so there the timer reads the clock and waits for the work at the end: the
// window's present waits for the frame there anyway, and a frame timed so starts with nothing of the
// last one still in flight. Where the context has
// no timer queries (a browser without the extension) available() is false and nothing is measured.
#pragma once

#include <array>

namespace engine {

class GpuTimer {
  public:
    bool available() const;
    // Times by waiting for the GPU and reading the clock instead of with queries.
    bool wallClock = false;
    // Brackets the commands to time; `tag` comes back with their result (the scale they drew at).
    void begin(float tag);
    void end();
    // The newest finished measurement not yet taken, in milliseconds, with its tag; false if none.
    bool take(double& ms, float& tag);
    // Deletes the query objects; the context they were made on must be current.
    void release();

  private:
    static constexpr int kSlots = 4;
    struct Slot {
        unsigned query = 0;
        float tag = 0.f;
        bool pending = false;
        unsigned long long order = 0;
    };
    std::array<Slot, kSlots> slots_{};
    int next_ = 0;
    int open_ = -1;
    unsigned long long issued_ = 0;
    double wallStart_ = 0.0, wallMs_ = -1.0;  // wallClock: the open stretch's start, the last result
    float wallTag_ = 0.f;
};

}  // namespace engine
