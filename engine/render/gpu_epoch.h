// The GPU epoch: bumped whenever a render context is made, so meshes and textures that outlive a
// context (shared primitives, cached materials) know their GPU names are stale and re-upload.
//
// The GL names of a mesh or texture that goes (or drops its upload) are retired here rather than
// deleted on the spot: its destructor may run with no context current, on another thread, or after
// its context is gone. The renderer deletes the retired names of the current epoch with its context
// current, on the thread that draws, at the start of its next drawn frame and when it shuts down.
// Names of an older epoch went with their context and are only forgotten, because the same number
// may name something else in the context of today.
#pragma once

#include <cstdint>

namespace engine {

unsigned gpuEpoch();
void nextGpuEpoch();

enum class GpuName : uint8_t { VertexArray, Buffer, Texture };
// Thread-safe; `epoch` is the one the name was made in.
void retireGpuName(GpuName kind, unsigned name, unsigned epoch);
// Deletes the names retired in the current epoch and forgets the others. Only the renderer calls it,
// with its context current.
void deleteRetiredGpuNames();

}  // namespace engine
