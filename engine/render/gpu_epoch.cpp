#include "engine/render/gpu_epoch.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/render/gl.h"

namespace engine {

namespace {

std::atomic<unsigned> epochCounter{0};

struct Retired {
    GpuName kind;
    unsigned name;
    unsigned epoch;
};

struct RetiredNames {
    std::mutex lock;
    std::vector<Retired> names;
    std::atomic<bool> any{false};  // spares the drawn frame the lock when nothing went
};

// Never destroyed: meshes and textures held by statics retire their names during the process's exit.
RetiredNames& retired() {
    static RetiredNames* names = new RetiredNames;
    return *names;
}

}  // namespace

unsigned gpuEpoch() {
    return epochCounter.load(std::memory_order_relaxed);
}
void nextGpuEpoch() {
    epochCounter.fetch_add(1, std::memory_order_relaxed);
}

void retireGpuName(GpuName kind, unsigned name, unsigned epoch) {
    if (name == 0) return;
    RetiredNames& r = retired();
    std::lock_guard<std::mutex> hold(r.lock);
    r.names.push_back({kind, name, epoch});
    r.any.store(true, std::memory_order_release);
}

void deleteRetiredGpuNames() {
    RetiredNames& r = retired();
    if (!r.any.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(r.lock);
    const unsigned now = gpuEpoch();
    for (Retired& n : r.names) {
        if (n.epoch != now) continue;
        switch (n.kind) {
            case GpuName::VertexArray:
                glDeleteVertexArrays(1, &n.name);
                break;
            case GpuName::Buffer:
                glDeleteBuffers(1, &n.name);
                break;
            case GpuName::Texture:
                glDeleteTextures(1, &n.name);
                break;
        }
    }
    r.names.clear();  // keeps its capacity: the next unload retires without allocating
    r.any.store(false, std::memory_order_release);
}

}  // namespace engine
