/*
 * Draws a texture over the whole viewport with a program and an empty vertex array that init
 * makes. Call init before draw; release deletes both and resets the fields to their defaults.
 */
#include "engine/render/view_stretch.h"

#include "engine/render/gl.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"

namespace engine {

bool ViewStretch::init(std::string* error) {
    program_ = buildProgram(shaders::kStretchVertex, shaders::kStretchFragment, error);
    if (!program_) return false;
    viewUniform_ = glGetUniformLocation(program_, "uView");
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void ViewStretch::draw(unsigned texture) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(viewUniform_, 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes go back on because glClear leaves the depth buffer alone while they are masked;
    // the other states stay as set above.
    glDepthMask(GL_TRUE);
}

void ViewStretch::release() {
    if (program_) glDeleteProgram(program_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    *this = ViewStretch{};
}

}  // namespace engine
