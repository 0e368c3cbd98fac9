/*
 * Times a stretch of GPU commands either with a ring of elapsed-time queries or, when wallClock is
 * set, by reading a steady clock around a glFinish. begin() and end() bracket the stretch, and
 * take() later collects a result with its tag. Browser builds measure nothing.
 */
#include "engine/render/gpu_timer.h"

#include <chrono>

#include "engine/render/gl.h"

namespace engine {

namespace {
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

#ifdef __EMSCRIPTEN__
// WebGL 2 offers timer queries only through an extension few browsers expose; the view then keeps
// the scale it was given.
bool GpuTimer::available() const {
    return false;
}
void GpuTimer::begin(float) {}
void GpuTimer::end() {}
bool GpuTimer::take(double&, float&) {
    return false;
}
void GpuTimer::release() {}
#else
bool GpuTimer::available() const {
    return true;
}

void GpuTimer::begin(float tag) {
    if (wallClock) {
        wallStart_ = nowMs();
        wallTag_ = tag;
        // No slot is used here; any non-negative value tells end() that a stretch is open.
        open_ = 0;
        return;
    }
    Slot& slot = slots_[next_];
    // open_ stays -1, so the matching end() does nothing.
    if (slot.pending) return;  // the GPU is four frames behind: skip measuring this one
    if (!slot.query) glGenQueries(1, &slot.query);
    glBeginQuery(GL_TIME_ELAPSED, slot.query);
    slot.tag = tag;
    open_ = next_;
}

void GpuTimer::end() {
    if (open_ < 0) return;
    if (wallClock) {
        glFinish();
        wallMs_ = nowMs() - wallStart_;
        open_ = -1;
        return;
    }
    glEndQuery(GL_TIME_ELAPSED);
    Slot& slot = slots_[open_];
    slot.pending = true;
    slot.order = ++issued_;
    // The ring moves on only after a completed pair.
    next_ = (open_ + 1) % kSlots;
    open_ = -1;
}

bool GpuTimer::take(double& ms, float& tag) {
    if (wallClock) {
        if (wallMs_ < 0.0) return false;
        ms = wallMs_;
        tag = wallTag_;
        // A negative time means nothing to take, so each result is handed out once.
        wallMs_ = -1.0;
        return true;
    }
    Slot* newest = nullptr;
    for (Slot& slot : slots_) {
        if (!slot.pending) continue;
        GLint ready = 0;
        glGetQueryObjectiv(slot.query, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) continue;
        // Older finished results are dropped too: if orders 5 and 6 are both ready, 6 is returned
        // and 5 is discarded.
        slot.pending = false;
        if (!newest || slot.order > newest->order) newest = &slot;
    }
    if (!newest) return false;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(newest->query, GL_QUERY_RESULT, &ns);
    ms = static_cast<double>(ns) * 1e-6;
    tag = newest->tag;
    return true;
}

void GpuTimer::release() {
    // wallClock is the caller's setting, so it survives the reset.
    const bool clock = wallClock;
    for (Slot& slot : slots_)
        if (slot.query) glDeleteQueries(1, &slot.query);
    *this = GpuTimer{};
    wallClock = clock;
}
#endif

}  // namespace engine
