// Generational handles: the only way an object or component is referenced across frames.
//
// A handle is a slot index plus the generation of the slot when the handle was taken. Destroying the
// target bumps the slot's generation, so every handle to it reads as null from then on; a reused slot
// never answers to an old handle. Generation 0 is never issued, so a default handle is null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const HandleId&) const = default;
};

// Process-wide slot table for one kind of target. Slots are never shrunk and generations only grow,
// so handles stay safe across engine restarts in tests.
template <class T>
class SlotTable {
  public:
    HandleId add(T* ptr) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[index];
        s.ptr = ptr;
        s.generation = s.generation + 1;
        if (s.generation == 0) s.generation = 1;
        return {index, s.generation};
    }
    void remove(HandleId id) {
        if (id.index >= slots_.size()) return;
        Slot& s = slots_[id.index];
        if (s.generation != id.generation) return;
        s.ptr = nullptr;
        s.generation = s.generation + 1;  // old handles no longer match
        if (s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }
    T* get(HandleId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }

  private:
    struct Slot {
        T* ptr;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
