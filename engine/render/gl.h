// The OpenGL entry points the renderer uses.
//
// The renderer keeps to the subset of desktop OpenGL 3.3 core that OpenGL ES 3.0 also offers
// (vertex array objects, instancing, framebuffer objects, no geometry shaders, no glPolygonMode),
// so a phone build can swap this header for the ES one and keep every call.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
