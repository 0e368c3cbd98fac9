/*
 * Keeps scenes in the order they were added and turns load requests into a switch that
 * applyPending makes later. A plain load only records a build position, while a background load
 * runs the builder at once into the staging slot and leaves just the swap. Both paths clear the
 * running slot and update the active name and index.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// nameAt returns a reference, so a position out of range needs a string that outlives the call.
const std::string kNoName;
}

void SceneManager::add(std::string name, Builder builder) {
    if (indexOf(name) >= 0) {
        Log::error("scene \"", name, "\" is in the build list twice; the first one stays");
        return;
    }
    scenes_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameAt(int index) const {
    return index >= 0 && index < count() ? scenes_[static_cast<size_t>(index)].name : kNoName;
}

void SceneManager::load(std::string_view name) {
    int index = indexOf(name);
    if (index < 0) {
        Log::error("no scene named \"", name, "\" in the build list");
        return;
    }
    load(index);
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= count()) {
        Log::error("no scene at build position ", buildIndex);
        return;
    }
    // A later request made before applyPending runs overwrites this one, so only the last is
    // built.
    pending_ = buildIndex;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
    int index = indexOf(name);
    auto op = std::make_shared<SceneLoad>();
    op->scene = std::string(name);
    if (index < 0) {
        Log::error("no scene named \"", name, "\" in the build list");
        return op;  // never progresses
    }
    if (async_) {
        // A newer background load replaces the older one and its staged objects.
        async_->done = true;
        world_->clearSlot(World::kStaging, false);
    }
    async_ = op;
    asyncIndex_ = index;
    // The scene is built into the staging area now, so its progress is real at once; only the
    // switch waits for the end of the frame.
    build(*world_, index, World::kStaging);
    op->progress = 0.9f;
    return op;
}

void SceneManager::build(World& world, int index, int slot) {
    world.beginBuild(static_cast<World::SceneSlot>(slot));
    if (scenes_[static_cast<size_t>(index)].builder) scenes_[static_cast<size_t>(index)].builder();
    world.endBuild();
}

void SceneManager::applyPending(World& world, const std::function<void()>& beforeUnload) {
    if (pending_ >= 0) {
        // A plain load wins over a background one still in flight.
        if (async_) {
            world.clearSlot(World::kStaging, false);
            // The dropped handle reads done with its progress still at 0.9, so done alone does not
            // prove that its scene was switched in.
            async_->done = true;
            async_.reset();
        }
        int index = pending_;
        // Cleared before the callback and the builder run, so a load requested by either stays
        // pending for the next applyPending instead of being lost.
        pending_ = -1;
        if (beforeUnload) beforeUnload();
        world.clearSlot(World::kRunning, true);
        activeIndex_ = index;
        activeName_ = scenes_[static_cast<size_t>(index)].name;
        build(world, index, World::kRunning);
        world.activateRoots(World::kRunning);
        Log::info("scene loaded: ", activeName_);
        return;
    }
    // While the switch is held back, the staged scene and async_ stay as they are, and the next
    // call tests again.
    if (!async_ || !async_->allowSwitch) return;
    if (beforeUnload) beforeUnload();
    world.clearSlot(World::kRunning, true);
    activeIndex_ = asyncIndex_;
    activeName_ = scenes_[static_cast<size_t>(asyncIndex_)].name;
    world.promoteStaging();
    async_->progress = 1.f;
    async_->done = true;
    async_.reset();
    Log::info("scene loaded: ", activeName_);
}

}  // namespace engine
