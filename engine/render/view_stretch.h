// ViewStretch: draws a 3D view rendered below the frame's size over the whole frame, filtered.
//
// A full-screen triangle with a one-fetch shader rather than a scaled framebuffer blit: drivers
// without a dedicated copy engine run a blit through a general shader, and on a software rasteriser
// that costs as much as the pixels the smaller view saved.
#pragma once

#include <string>

namespace engine {

class ViewStretch {
  public:
    bool init(std::string* error);
    // Draws colour texture `texture` over the whole of the bound framebuffer's viewport.
    void draw(unsigned texture);
    // Deletes the GPU objects; the context they were made on must be current.
    void release();

  private:
    unsigned program_ = 0, emptyVao_ = 0;
    int viewUniform_ = -1;
};

}  // namespace engine
