// The GPU epoch: bumped whenever a render context is made, so meshes and textures that outlive a
// context (shared primitives, cached materials) know their GPU names are stale and re-upload.
#pragma once

namespace engine {

unsigned gpuEpoch();
void nextGpuEpoch();

}  // namespace engine
