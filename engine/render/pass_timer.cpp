/*
 * Times the parts of a frame between glFinish calls, each lap starting where the last one ended.
 */
#include "engine/render/pass_timer.h"

#include <chrono>

#include "engine/render/gl.h"

namespace engine {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void PassTimer::start(bool on) {
    on_ = on;
    if (!on_) return;
    glFinish();
    lapStart_ = steadySeconds();
}

void PassTimer::lap(double& slot) {
    if (!on_) return;
    glFinish();
    const double now = steadySeconds();
    // Added, not assigned, so a slot lapped several times holds the sum.
    slot += (now - lapStart_) * 1000.0;
    lapStart_ = now;
}

}  // namespace engine
