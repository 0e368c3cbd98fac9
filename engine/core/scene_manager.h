// SceneManager: the build list of scenes and scene loading.
//
// A scene is a name, a build position and a builder that creates its objects. A load asked for
// during a frame takes effect at the end of that frame: the running scene is torn down (objects kept
// across loads survive) and the new one is built and brought to life. A background load builds the
// scene into a staging area at once, where nothing of it is created or seen; its progress reads 0.9
// while the switch is held back, and it switches in at the end of the frame in which the switch is
// allowed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct SceneLoad {
    std::string scene;
    float progress = 0.f;     // 0 .. 0.9 while the switch is held back, 1 once switched
    bool allowSwitch = true;  // set false to hold the switch back, true to release it
    bool done = false;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;

    explicit SceneManager(World& world) : world_(&world) {}

    void add(std::string name, Builder builder);
    int count() const { return static_cast<int>(scenes_.size()); }
    int indexOf(std::string_view name) const;
    const std::string& nameAt(int index) const;
    bool has(std::string_view name) const { return indexOf(name) >= 0; }

    // Unknown names and positions log an error and load nothing.
    void load(std::string_view name);
    void load(int buildIndex);
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }
    bool loadPending() const { return pending_ >= 0; }

    // --- Used by the engine at the end of a frame. ---
    void applyPending(World& world, const std::function<void()>& beforeUnload);
    void clearBuildList() { scenes_.clear(); }

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    void build(World& world, int index, int slot);

    std::vector<Entry> scenes_;
    int pending_ = -1;
    std::shared_ptr<SceneLoad> async_;
    int asyncIndex_ = -1;
    World* world_ = nullptr;
    std::string activeName_;
    int activeIndex_ = -1;
};

}  // namespace engine
