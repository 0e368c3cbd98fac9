/*
 * Runs two sample queries back to back, one over the 3D view and one over the UI, and divides each
 * by the frame's pixel count. The calls go beginScene, beginUi, end, and counting_ turns the later
 * two into no-ops when nothing is counted.
 */
#include "engine/render/overdraw_counter.h"

#include "engine/render/gl.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
#ifdef GL_SAMPLES_PASSED
constexpr GLenum kSamplesPassed = GL_SAMPLES_PASSED;
constexpr bool kHasCounter = true;
#else
constexpr GLenum kSamplesPassed = 0;  // no sample counter on OpenGL ES
constexpr bool kHasCounter = false;
#endif
}  // namespace

void OverdrawCounter::beginScene(bool on) {
    counting_ = on && kHasCounter;
    if (!counting_) return;
    // Both names are made together on first use, so the first stands for the pair.
    if (!queries_[0]) glGenQueries(2, queries_);
    glBeginQuery(kSamplesPassed, queries_[0]);
}

void OverdrawCounter::beginUi() {
    if (!counting_) return;
    // Only one query per target may be active, so the scene's ends first.
    glEndQuery(kSamplesPassed);
    glBeginQuery(kSamplesPassed, queries_[1]);
}

void OverdrawCounter::end(int width, int height, RenderStats& stats) {
    if (!counting_) return;
    glEndQuery(kSamplesPassed);
    GLuint scene = 0, ui = 0;
    glGetQueryObjectuiv(queries_[0], GL_QUERY_RESULT, &scene);
    glGetQueryObjectuiv(queries_[1], GL_QUERY_RESULT, &ui);
    const double pixels = static_cast<double>(width) * height;
    // 7500 samples on a 100 x 50 frame give 1.5.
    stats.overdraw = static_cast<double>(scene) / pixels;
    stats.uiOverdraw = static_cast<double>(ui) / pixels;
}

void OverdrawCounter::release() {
    if (queries_[0]) glDeleteQueries(2, queries_);
    *this = OverdrawCounter{};
}

}  // namespace engine
