// Shader programs from GLSL sources written in the shared subset of GLSL 3.30 and GLSL ES 3.00.
#pragma once

#include <string>

namespace engine {

// The version line (and precision for ES) is prepended here. 0 with `error` on failure.
unsigned buildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace engine
