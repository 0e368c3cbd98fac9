// The OpenGL entry points the renderer uses.
//
// The renderer keeps to the subset of desktop OpenGL 3.3 core that OpenGL ES 3.0 also offers
// (vertex array objects, instancing, framebuffer objects, no geometry shaders, no glPolygonMode),
// so the browser build (WebGL 2) swaps this header for the ES one and keeps every call.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
