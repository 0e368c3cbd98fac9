#include "engine/render/shader.h"

#include <vector>

#include "engine/render/gl.h"

namespace engine {

namespace {
// Desktop GLSL 3.30, or GLSL ES 3.00 for WebGL 2; the shaders are written in what both accept.
// NOPERSPECTIVE marks values interpolated on the screen without perspective correction (ES has no
// such qualifier: there they are interpolated as usual, which gives the same result for 2D shapes).
#ifdef __EMSCRIPTEN__
const char* kPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define NOPERSPECTIVE\n";
#else
const char* kPrelude = "#version 330 core\nprecision highp float;\n#define NOPERSPECTIVE noperspective\n";
#endif

unsigned compile(GLenum type, const char* source, std::string* error) {
    unsigned shader = glCreateShader(type);
    const char* parts[2] = {kPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

unsigned buildProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &length);
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
