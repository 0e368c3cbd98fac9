#include "engine/audio/clip_library.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "engine/audio/synth.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    bool builtIns = false;
    std::map<std::string, ClipRef, std::less<>> clips;
};
Library& library() {
    static Library lib;
    return lib;
}
// The clips are independent, so a few threads build them side by side; each clip's samples are the
// same whichever thread builds it.
void ensureBuiltIns(Library& lib) {
    if (lib.builtIns) return;
    lib.builtIns = true;
    const auto& names = Synth::clipNames();
    std::vector<ClipRef> built(names.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < names.size();)
            built[i] = Synth::make(names[i]);
    };
    unsigned helpers =
        std::min(3u, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 0u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < names.size(); ++i)
        lib.clips.emplace(std::string(names[i]), std::move(built[i]));
}
}  // namespace

void ClipLibrary::loadBuiltIns() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    ensureBuiltIns(lib);
}

ClipRef ClipLibrary::find(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    ensureBuiltIns(lib);
    auto it = lib.clips.find(name);
    return it == lib.clips.end() ? nullptr : it->second;
}

void ClipLibrary::add(ClipRef clip) {
    if (!clip) return;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    ensureBuiltIns(lib);
    lib.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> ClipLibrary::names() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    ensureBuiltIns(lib);
    std::vector<std::string> out;
    for (auto& [name, clip] : lib.clips)
        out.push_back(name);
    return out;
}

void ClipLibrary::clear() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.clips.clear();
    lib.builtIns = false;
}

}  // namespace engine
