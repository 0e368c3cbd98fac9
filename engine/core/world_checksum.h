// WorldChecksum: a hash of everything a frame leaves behind, one entry per object.
//
// Every object of the running scene and of the objects kept across loads (active or not) gets an
// entry keyed by its creation serial: its name, tag, layer, flags, parent, local pose and, per
// component, its type, flags and whatever the component adds in its `checksum` hook (texts, slider
// values, fill amounts, counters). Three more entries cover the engine itself: its clock and the
// running scene, the random generator's state, and the pending timers. Recorded sessions keep these
// entries at checkpoints, so a replay that drifts can name the first object that differs.
//
// Deterministic across processes: serials, values and creation order only, never pointers or
// handle slots.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Object;

struct ObjectHash {
    uint64_t serial = 0;
    uint64_t hash = 0;
    bool operator==(const ObjectHash&) const = default;
};

class WorldChecksum {
  public:
    // The engine's own entries, after every object's serial.
    static constexpr uint64_t kClockEntry = ~0ull - 2;
    static constexpr uint64_t kRandomEntry = ~0ull - 1;
    static constexpr uint64_t kTimersEntry = ~0ull;

    // Fills `out` with the entries of the engine's world now, sorted by serial (the engine's own
    // entries last). With `objects`, also the object of each entry (null for the engine's own), for
    // the current call only. Reuses its buffers.
    void collect(Engine& engine, std::vector<ObjectHash>& out, std::vector<const Object*>* objects = nullptr);
    // One value for a whole list of entries.
    static uint64_t combine(std::span<const ObjectHash> entries);
    // The hash of one object as collect() makes it.
    static uint64_t hashObject(const Object& object);
    // What an entry is, for messages: "/Level/Fish (3) (object 812)", "the random generator", ...;
    // an object that is not in the world now is named by its serial alone.
    static std::string describe(Engine& engine, uint64_t serial);

  private:
    struct Item {
        uint64_t serial;
        uint64_t hash;
        const Object* object;
    };
    std::vector<Object*> stack_;
    std::vector<Item> items_;
};

}  // namespace engine
