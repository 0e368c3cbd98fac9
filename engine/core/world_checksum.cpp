/*
 * Turns the current world into a list of serial and hash pairs that two runs can compare entry by
 * entry. collect() walks the object trees, hashes each object with hashObject(), sorts by serial
 * and then appends the clock, random and timer entries. combine() folds such a list into one
 * value, and describe() turns a serial back into readable text by walking the same trees. The
 * staging slot is never walked, so a background load does not alter the result.
 */
#include "engine/core/world_checksum.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/state_hash.h"

namespace engine {

namespace {

// Visits every object of the running scene and the kept ones, each root depth first.
template <class Visit>
void forEachObject(World& world, std::vector<Object*>& stack, Visit&& visit) {
    // Unlike World::forEachActive, this walk skips neither inactive objects nor those queued for
    // destruction.
    for (World::SceneSlot slot : {World::kRunning, World::kPersistent})
        for (Object* root : world.roots(slot)) {
            stack.assign(1, root);
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                visit(*o);
                // Pushing children in reverse makes the first child pop first: for children A and
                // B the stack holds B, A, so A's whole subtree is visited before B.
                for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                    stack.push_back(*it);
            }
        }
}

}  // namespace

uint64_t WorldChecksum::hashObject(const Object& o) {
    StateHash h;
    h.add(std::string_view(o.name()));
    h.add(std::string_view(o.tag()));
    h.add(static_cast<int32_t>(o.layer()));
    h.add(o.activeSelf());
    h.add(o.activeInHierarchy());
    h.add(o.destroyQueued());
    // Zero marks a root; it cannot be mistaken for a parent because the world's serial counter
    // starts at 1.
    h.add(o.parent() ? o.parent()->serial() : uint64_t{0});
    const Transform& t = o.transform();
    h.add(t.localPosition());
    h.add(t.localRotation());
    h.add(t.localScale());
    h.add(static_cast<uint64_t>(o.components().size()));
    for (const auto& c : o.components()) {
        h.add(typeid(*c).name());
        h.add(c->enabled());
        h.add(c->isActiveAndEnabled());
        h.add(c->destroyed());
        // A destroyed component still counts through its type and flags, but its own hook is not
        // called.
        if (!c->destroyed()) c->checksum(h);
    }
    return h.value();
}

void WorldChecksum::collect(Engine& engine, std::vector<ObjectHash>& out,
                            std::vector<const Object*>* objects) {
    items_.clear();
    forEachObject(engine.world(), stack_, [&](Object& o) {
        items_.push_back({o.serial(), hashObject(o), &o});
    });
    // Walk order follows the hierarchy, so sorting by serial keeps an entry's place independent of
    // reparenting.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.serial < b.serial; });
    out.clear();
    if (objects) objects->clear();
    for (const Item& item : items_) {
        out.push_back({item.serial, item.hash});
        if (objects) objects->push_back(item.object);
    }
    // One null for each of the three engine entries appended below, keeping both lists the same
    // length and index-aligned.
    if (objects) objects->insert(objects->end(), 3, nullptr);

    const TimeState& time = engine.time();
    StateHash clock;
    clock.add(time.time);
    clock.add(time.unscaledTime);
    clock.add(time.fixedTime);
    clock.add(time.frameCount);
    clock.add(time.timeScale);
    clock.add(time.accumulator);
    clock.add(std::string_view(engine.scenes().activeName()));
    out.push_back({kClockEntry, clock.value()});

    StateHash random;
    for (uint32_t word : Random::state())
        random.add(word);
    out.push_back({kRandomEntry, random.value()});

    StateHash timers;
    engine.timers().checksum(timers);
    out.push_back({kTimersEntry, timers.value()});
}

uint64_t WorldChecksum::combine(std::span<const ObjectHash> entries) {
    StateHash h;
    for (const ObjectHash& e : entries) {
        h.add(e.serial);
        h.add(e.hash);
    }
    return h.value();
}

std::string WorldChecksum::describe(Engine& engine, uint64_t serial) {
    switch (serial) {
        case kClockEntry:
            return "the engine's clock and running scene";
        case kRandomEntry:
            return "the random generator";
        case kTimersEntry:
            return "the pending timers and sequences";
        default:
            break;
    }
    std::string found;
    std::vector<Object*> stack;
    forEachObject(engine.world(), stack, [&](Object& o) {
        // The walk cannot stop early, so the empty check avoids building more paths after a match.
        if (found.empty() && o.serial() == serial) found = o.path();
    });
    const std::string id = "object " + std::to_string(serial);
    return found.empty() ? id : found + " (" + id + ")";
}

}  // namespace engine
