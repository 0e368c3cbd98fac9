/*
 * Stores operations and finds them by full name, or by a component's dynamic type plus a short
 * name. The deque owns the entries, while both maps and the lookup cache point into it, so entries
 * are updated in place and removed only all together. A lookup for a component tries the cache,
 * then its exact type, then the whole list.
 */
#include "engine/core/operation_registry.h"

#include <cstdint>
#include <deque>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

namespace {
struct Entries {
    std::deque<Operation> list;  // stable addresses
    std::vector<Operation> snapshot;
    std::unordered_map<std::string, Operation*> byName;
    std::unordered_map<std::type_index, std::vector<Operation*>> byType;
};
Entries& entries() {
    static Entries e;
    return e;
}
}  // namespace

void OperationRegistry::addEntry(std::string_view type, std::string_view name, std::type_index id,
                                 OperationFn fn, NumberedFn numberedFn, int number,
                                 bool (*matches)(const Component&)) {
    Entries& e = entries();
    std::string full = std::string(type) + "." + std::string(name);
    // Overwriting the entry keeps pointers held by the maps, the cache and callers valid, and adds
    // no duplicate to the by-type list.
    if (auto it = e.byName.find(full); it != e.byName.end()) {
        // Registering twice (a second engine in tests) keeps one entry.
        it->second->fn = fn;
        it->second->numberedFn = numberedFn;
        it->second->number = number;
        it->second->matches = matches;
        return;
    }
    e.list.push_back({std::string(type), std::string(name), full, id, fn, numberedFn, number, matches});
    Operation* op = &e.list.back();
    e.byName.emplace(std::move(full), op);
    e.byType[id].push_back(op);
    e.snapshot.push_back(*op);
}

const Operation* OperationRegistry::find(std::string_view fullName) {
    Entries& e = entries();
    auto it = e.byName.find(std::string(fullName));
    return it == e.byName.end() ? nullptr : it->second;
}

namespace {
// Delayed calls look the same (type, literal name) pairs up over and over; a small direct-mapped
// cache keyed by the type's identity and the name's address skips hashing the type name each time.
struct CacheLine {
    const std::type_info* type = nullptr;
    const char* name = nullptr;
    size_t size = 0;
    const Operation* op = nullptr;
};
CacheLine cache[256];
// Drops the lowest seven bits and keeps the next eight, giving 0 to 255. Different keys can share
// a slot, so find() compares the whole key and a newer result replaces the older.
size_t cacheSlot(const std::type_info* t, const char* n) {
    auto x = reinterpret_cast<uintptr_t>(t) ^ (reinterpret_cast<uintptr_t>(n) * 0x9e3779b97f4a7c15ull);
    return (x >> 7) & 255;
}
}  // namespace

const Operation* OperationRegistry::find(const Component& c, std::string_view name) {
    const std::type_info* type = &typeid(c);
    CacheLine& line = cache[cacheSlot(type, name.data())];
    if (line.type == type && line.name == name.data() && line.size == name.size()) return line.op;
    const Operation* op = findUncached(c, name);
    // Misses are not cached, so an operation registered later can still be found.
    if (op) line = {type, name.data(), name.size(), op};
    return op;
}

// An operation registered on the exact type wins over a base type's of the same name; among base
// types, the one registered first wins.
const Operation* OperationRegistry::findUncached(const Component& c, std::string_view name) {
    Entries& e = entries();
    if (auto it = e.byType.find(std::type_index(typeid(c))); it != e.byType.end())
        for (const Operation* op : it->second)
            if (op->name == name) return op;
    // Operations registered on a base type serve its derived types too.
    for (const Operation& op : e.list)
        if (op.name == name && op.matches(c)) return &op;
    return nullptr;
}

const std::vector<Operation>& OperationRegistry::all() {
    return entries().snapshot;
}

// The cache must be emptied too, as its lines point into the list; pointers returned by find() do
// not outlive this call.
void OperationRegistry::clear() {
    for (CacheLine& line : cache)
        line = {};
    Entries& e = entries();
    e.list.clear();
    e.snapshot.clear();
    e.byName.clear();
    e.byType.clear();
}

}  // namespace engine
