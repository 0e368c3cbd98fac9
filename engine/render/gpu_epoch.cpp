#include "engine/render/gpu_epoch.h"

namespace engine {

namespace {
unsigned epochCounter = 0;
}  // namespace

unsigned gpuEpoch() {
    return epochCounter;
}
void nextGpuEpoch() {
    ++epochCounter;
}

}  // namespace engine
