// The browser build's GPU context: WebGL 2 (OpenGL ES 3.0) on a page's canvas.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gpu_context.h"

namespace engine {

// On the canvas that `selector` names ("#canvas"). Null with `error` when the browser has no WebGL 2.
std::unique_ptr<GpuContext> createWebGlContext(const char* selector, std::string* error);

}  // namespace engine
