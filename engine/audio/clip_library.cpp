/*
 * Stores sound recipes by name and turns them into shared clips on demand. Any lookup first builds
 * every recipe that has no clip yet, so the first call bears the whole cost. One mutex guards both
 * maps and stays held during building, so a recipe must not call back into ClipLibrary.
 */
#include "engine/audio/clip_library.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "engine/audio/mixer.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, ClipLibrary::Recipe, std::less<>> recipes;
    std::map<std::string, ClipRef, std::less<>> clips;
};
Library& library() {
    static Library lib;
    return lib;
}
// Recipes are independent, so a few threads build them side by side; each clip's samples are the
// same whichever thread builds it.
void buildPending(Library& lib) {
    // The names are views of the recipe map's keys, valid because the caller's lock keeps the map
    // unchanged.
    std::vector<std::pair<std::string_view, ClipLibrary::Recipe>> pending;
    for (const auto& [name, recipe] : lib.recipes)
        if (!lib.clips.count(name)) pending.emplace_back(name, recipe);
    if (pending.empty()) return;
    std::vector<ClipRef> built(pending.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread only, so the slots of `built` need no lock.
        for (size_t i; (i = next.fetch_add(1)) < pending.size();)
            built[i] = std::make_shared<AudioClip>(std::string(pending[i].first), Mixer::kSampleRate,
                                                   pending[i].second());
    };
#ifdef __EMSCRIPTEN__
    unsigned helpers = 0;  // the browser build has no threads
#else
    // Leaves a core for the calling thread: 4 cores give 3 helpers, 2 give 1. An unknown count is
    // reported as 0 and gives none.
    unsigned helpers =
        std::min(3u, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 0u);
#endif
    // The caller builds too, so two pending clips need one helper. The early return above keeps
    // the subtraction from wrapping.
    helpers = std::min<unsigned>(helpers, unsigned(pending.size() - 1));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    // Every slot must be filled before the results are read below.
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < pending.size(); ++i)
        lib.clips.emplace(std::string(pending[i].first), std::move(built[i]));
}
}  // namespace

void ClipLibrary::addRecipe(std::string_view name, Recipe build) {
    if (!build) return;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.recipes[std::string(name)] = build;
    // Dropping the old clip makes the next lookup build from the new recipe; sources holding the
    // old one keep it alive.
    if (auto it = lib.clips.find(name); it != lib.clips.end()) lib.clips.erase(it);
}

void ClipLibrary::buildAll() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    buildPending(lib);
}

ClipRef ClipLibrary::find(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    buildPending(lib);
    auto it = lib.clips.find(name);
    return it == lib.clips.end() ? nullptr : it->second;
}

void ClipLibrary::add(ClipRef clip) {
    if (!clip) return;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    // Replaces a clip of the same name, and a recipe of that name is then not built.
    lib.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> ClipLibrary::names() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    buildPending(lib);
    std::vector<std::string> out;
    for (auto& [name, clip] : lib.clips)
        out.push_back(name);
    return out;
}

void ClipLibrary::clear() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    // Recipes stay, so their clips are rebuilt on the next lookup, while clips passed to add()
    // must be added again.
    lib.clips.clear();
}

}  // namespace engine
