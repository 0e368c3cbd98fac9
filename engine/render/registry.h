// A list of the enabled components of one kind, kept by their onEnable / onDisable hooks so the
// renderer never walks the scene. Removal swaps the last entry in, so both are O(1).
#pragma once

#include <vector>

namespace engine {

template <class T>
struct EnabledList {
    std::vector<T*> items;

    void add(T* item, int& index) {
        if (index >= 0) return;
        index = static_cast<int>(items.size());
        items.push_back(item);
    }
    template <class IndexOf>
    void remove(int& index, IndexOf indexOf) {
        if (index < 0 || index >= static_cast<int>(items.size())) return;
        T* last = items.back();
        items[index] = last;
        indexOf(last) = index;
        items.pop_back();
        index = -1;
    }
};

}  // namespace engine
