/*
 * Owns objects and their components and drives their lives, from creation through activation to
 * destruction. A component passes through onCreate, onEnable and start before it joins the
 * dispatch lists; refreshLive is the gate for going live or dark, and the build, activation and
 * destroy paths lead into it. Destroy requests are queued, carried out by flushDestroys and, for
 * objects, freed by sweep, so an object stays readable until then even after its handle is
 * removed. Each tree sits in one scene slot, and the slot's root list must agree with the
 * sceneSlot_ of the tree's members.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------- handles

SlotTable<Object>& objectSlots() {
    // Built on first use, so static initialisers elsewhere can already take handles; every world
    // in the process shares it.
    static SlotTable<Object> table;
    return table;
}
SlotTable<Component>& componentSlots() {
    static SlotTable<Component> table;
    return table;
}
HandleId handleOf(const Object* o) {
    return o->id();
}
HandleId handleOf(const Component* c) {
    return c->id();
}

// ---------------------------------------------------------------- dispatch lists

void World::DispatchList::add(Component* c, int32_t& index) {
    // An index of 0 or more means already listed, so repeated adds from nested hooks change
    // nothing.
    if (index >= 0) return;
    index = static_cast<int32_t>(items.size());
    items.push_back(c);
}

void World::DispatchList::remove(int32_t& index) {
    if (index < 0) return;
    // Nothing shifts here, because a dispatch loop may be walking the list; the hole keeps later
    // indices right until compact.
    items[static_cast<size_t>(index)] = nullptr;
    index = -1;
    ++holes;
}

template <class IndexOf>
void World::DispatchList::compact(IndexOf indexOf) {
    // Closes holes in order and rewrites each index: A, hole, C becomes A, C with C's index going
    // from 2 to 1. Must not run during a dispatch loop, which would then skip entries or run past
    // the end.
    if (holes == 0) return;
    size_t out = 0;
    for (Component* c : items) {
        if (!c) continue;
        indexOf(*c) = static_cast<int32_t>(out);
        items[out++] = c;
    }
    items.resize(out);
    holes = 0;
}

// ---------------------------------------------------------------- object and component basics

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)) {}
Object::~Object() = default;

void Object::setActive(bool active) {
    world_.setObjectActive(*this, active);
}
void Object::setParent(Object* parent, bool keepWorldPose) {
    world_.reparent(*this, parent, keepWorldPose);
    transform().noteOwnPoseChange();  // the world pose of the subtree may have changed
}
void Object::attach(std::unique_ptr<Component> c, uint8_t hookMask) {
    world_.attachComponent(*this, std::move(c), hookMask);
}

Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    // Takes one name per turn and skips empty ones, so a//b finds the same as a/b and an empty
    // path returns this object. The first child of that name is followed with no turning back, and
    // inactive children count too.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (Object* ch : cur->children_)
            if (ch->name_ == part && !ch->destroyQueued_) {
                next = ch;
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const {
    std::string p = "/" + name_;
    for (const Object* o = parent_; o; o = o->parent_)
        p = "/" + o->name_ + p;
    return p;
}

bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

Transform& Component::transform() const {
    return object_->transform();
}
void Component::setEnabled(bool enabled) {
    object_->world_.setComponentEnabled(*this, enabled);
}

// ---------------------------------------------------------------- world

World::World() = default;
World::~World() {
    clearAll();
}

bool World::parentActiveOf(const Object& o) const {
    // The parent's stored flag already covers everything above it, so parents must be settled
    // before their children are asked.
    if (o.parent_) return o.parent_->activeInHierarchy_;
    if (o.sceneSlot_ == kStaging) return stagingActive_;
    return true;
}

Object& World::create(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& o = *owned;
    o.id_ = objectSlots().add(&o);
    o.serial_ = nextSerial_++;
    all_.push_back(std::move(owned));
    if (parent) {
        o.sceneSlot_ = parent->sceneSlot_;
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        o.sceneSlot_ = buildDepth_ > 0 ? buildSlot_ : kRunning;
        roots_[o.sceneSlot_].push_back(&o);
    }
    // Needs the parent or slot set above, since an object in a staged scene may start inactive.
    o.activeInHierarchy_ = o.activeSelf_ && parentActiveOf(o);
    return o;
}

void World::attachComponent(Object& o, std::unique_ptr<Component> owned, uint8_t hookMask) {
    Component& c = *owned;
    c.object_ = &o;
    c.hooks_ = hookMask;
    c.id_ = componentSlots().add(&c);
    o.components_.push_back(std::move(owned));
    // Outside a build, a component added to an active object comes to life at once.
    if (buildDepth_ == 0 && o.activeInHierarchy_) {
        // Set before the hook, so that a nested activation does not create the component twice.
        c.created_ = true;
        c.onCreate();
        refreshLive(c);
    }
}

void World::beginBuild(SceneSlot slot) {
    // A build inside another (a background load started while a scene is built) puts its objects
    // in its own slot and gives the outer build its slot back when it ends.
    outerSlots_.push_back(buildSlot_);
    ++buildDepth_;
    buildSlot_ = slot;
}

void World::endBuild() {
    assert(buildDepth_ > 0);
    buildSlot_ = outerSlots_.back();
    outerSlots_.pop_back();
    if (--buildDepth_ > 0) return;
    // Bring to life what the build made, in creation order, unless it was staged.
    std::vector<Object*> pending;
    // Taken over first, because hooks run by awaken may instantiate more prefabs and fill
    // pendingAwake_ again. They may also destroy an object further down the list, hence the handle
    // check.
    pending.swap(pendingAwake_);
    for (Object* o : pending)
        if (objectSlots().get(o->id_) == o) awaken(*o);
}

Object& World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent) {
    // Without a parent the current build slot is kept, so a prefab made during a staged build
    // lands in the staged scene. In a nested build the root stays pending until the outermost
    // endBuild.
    beginBuild(parent ? static_cast<SceneSlot>(parent->sceneSlot_) : buildSlot_);
    Object& root = create(prefab.name, parent);
    // The pose is in world space and set before build and the create hooks, so they already see
    // it.
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    if (prefab.build) prefab.build(root);
    pendingAwake_.push_back(&root);
    endBuild();
    return root;
}

void World::awaken(Object& root) {
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    // Works by index since onCreate may attach components and grow components_, and tests activity
    // again for each one because a hook may switch the object off.
    for (size_t i = 0; i < subtree.size(); ++i) {
        Object& o = *subtree[i];
        if (!o.activeInHierarchy_ || o.destroyQueued_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (!c.created_ && !c.destroyed_ && o.activeInHierarchy_) {
                c.created_ = true;
                c.onCreate();
            }
            refreshLive(c);
        }
    }
}

void World::activateRoots(SceneSlot slot) {
    std::vector<Object*> roots = roots_[slot];
    for (Object* r : roots)
        awaken(*r);
}

void World::queueStart(Component& c) {
    // Keeps one entry per component however often it is switched off and on before its start.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

void World::refreshLive(Component& c) {
    bool want = c.enabled_ && c.created_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (want == c.live_) return;
    // Written before the hooks, so a nested call compares against the new state and hooks run once
    // per change.
    c.live_ = want;
    if (want) {
        c.onEnable();
        if (!c.live_) return;  // onEnable turned it off again
        // A first enabling must wait for start, so only a started component joins the lists here;
        // runStarts adds the others.
        if (c.started_) {
            if (c.hooks_ & hooks::kUpdate) update_.add(&c, c.updateIndex_);
            if (c.hooks_ & hooks::kPhysics) physics_.add(&c, c.physicsIndex_);
            if (c.hooks_ & hooks::kLate) late_.add(&c, c.lateIndex_);
        } else {
            queueStart(c);
        }
    } else {
        // Off the lists first, so nothing dispatches to it after onDisable.
        update_.remove(c.updateIndex_);
        physics_.remove(c.physicsIndex_);
        late_.remove(c.lateIndex_);
        c.onDisable();
    }
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    refreshLive(c);
}

void World::collectHierarchy(Object& o, bool parentActive, std::vector<Object*>& changed) {
    bool now = o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;  // nothing below changes either
    o.activeInHierarchy_ = now;
    changed.push_back(&o);
    for (Object* ch : o.children_)
        collectHierarchy(*ch, now, changed);
}

void World::refreshHierarchy(Object& root) {
    // Flags of the whole subtree are settled before the first hook runs, so hooks find the
    // hierarchy consistent. Hooks may toggle objects again, which is why each flag is read anew
    // below.
    std::vector<Object*> changed;
    collectHierarchy(root, parentActiveOf(root), changed);
    for (Object* o : changed) {
        if (o->activeInHierarchy_) {
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                if (!o->activeInHierarchy_) break;
                if (!c.created_ && !c.destroyed_ && buildDepth_ == 0) {
                    c.created_ = true;
                    c.onCreate();
                }
                refreshLive(c);
            }
        } else {
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component& c = *o->components_[k];
                refreshLive(c);
                c.stopAllSequences();
            }
        }
    }
}

void World::setObjectActive(Object& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    refreshHierarchy(o);
}

void World::eraseRoot(Object& o) {
    // Finds the list through sceneSlot_, so this must run before the slot changes.
    auto& roots = roots_[o.sceneSlot_];
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
}

void World::reparent(Object& o, Object* parent, bool keepWorldPose) {
    if (parent == o.parent_) return;
    if (parent && (parent == &o || parent->isDescendantOf(o))) {
        Log::error("cannot parent ", o.path(), " under its own descendant ", parent->path());
        return;
    }
    // Read while the old parent is still in place, as these getters follow parent_.
    Vec3 wp = o.transform_.position();
    Quat wr = o.transform_.rotation();
    Vec3 ws = o.transform_.lossyScale();
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    } else {
        eraseRoot(o);
    }
    o.parent_ = parent;
    // Without a new parent the object stays in its slot; the whole subtree has to share it.
    int slot = parent ? parent->sceneSlot_ : o.sceneSlot_;
    std::vector<Object*> subtree;
    collectSubtree(o, subtree);
    for (Object* s : subtree)
        s->sceneSlot_ = slot;
    if (parent) {
        parent->children_.push_back(&o);
    } else {
        roots_[slot].push_back(&o);
    }
    if (keepWorldPose) {
        o.transform_.setPosition(wp);
        o.transform_.setRotation(wr);
        // Divides the new parent's scale out of the kept world scale: 6 under a parent of 2
        // becomes 3. Axes where the parent is near zero keep the world value to avoid dividing by
        // zero.
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1.f);
        for (int i = 0; i < 3; ++i)
            if (std::abs(ps[i]) > 1e-6f) ws[i] /= ps[i];
        o.transform_.setLocalScale(ws);
    }
    refreshHierarchy(o);
}

void World::keepAcrossLoads(Object& o) {
    // A tree shares one slot, so the request applies to the topmost ancestor and everything under
    // it.
    Object* root = &o;
    while (root->parent_)
        root = root->parent_;
    if (root->sceneSlot_ == kPersistent) return;
    eraseRoot(*root);
    std::vector<Object*> subtree;
    collectSubtree(*root, subtree);
    for (Object* s : subtree)
        s->sceneSlot_ = kPersistent;
    roots_[kPersistent].push_back(root);
}

void World::collectSubtree(Object& o, std::vector<Object*>& out) {
    // The output serves as the queue of a breadth-first walk: a root with children A and B, and C
    // under A, gives root, A, B, C. Parents always come before children, which destroyNow relies
    // on when it releases in reverse.
    size_t begin = out.size();
    out.push_back(&o);
    for (size_t i = begin; i < out.size(); ++i)
        for (Object* ch : out[i]->children_)
            out.push_back(ch);
}

// ---------------------------------------------------------------- queries

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    forEachActive([&](Object& o) {
        if (o.tag_ != tag) return false;
        found = &o;
        return true;
    });
    return found;
}

void World::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
    forEachActive([&](Object& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return false;
    });
}

Object* World::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Running roots are tried before persistent ones and staged ones not at all; if the rest of
    // the path fails under one root, the next of that name is tried.
    for (int slot : {kRunning, kPersistent})
        for (Object* r : roots_[slot])
            if (r->name_ == rootName && !r->destroyQueued_)
                if (Object* found = r->find(rest)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- frame phases

void World::runStarts() {
    // Components that become due while this batch runs wait for the next frame.
    startBatch_.clear();
    startBatch_.swap(pendingStarts_);
    for (Ref<Component>& ref : startBatch_) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared before the test, so a component skipped here can be queued again.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // re-queued when it becomes live again
        // Set before start, so a component toggled inside it goes straight to the lists instead of
        // the queue.
        c->started_ = true;
        c->start();
        if (!c->live_) continue;
        if (c->hooks_ & hooks::kUpdate) update_.add(c, c->updateIndex_);
        if (c->hooks_ & hooks::kPhysics) physics_.add(c, c->physicsIndex_);
        if (c->hooks_ & hooks::kLate) late_.add(c, c->lateIndex_);
    }
    startBatch_.clear();
}

// Components added while a list is walked are past `n` and wait for the next frame; removed ones
// leave a hole that is skipped.
void World::dispatchUpdate() {
    for (size_t i = 0, n = update_.items.size(); i < n; ++i)
        if (Component* c = update_.items[i]) c->update();
}
void World::dispatchPhysics() {
    for (size_t i = 0, n = physics_.items.size(); i < n; ++i)
        if (Component* c = physics_.items[i]) c->physicsStep();
}
void World::dispatchLate() {
    for (size_t i = 0, n = late_.items.size(); i < n; ++i)
        if (Component* c = late_.items[i]) c->lateUpdate();
}

void World::compactLists() {
    update_.compact([](Component& c) -> int32_t& { return c.updateIndex_; });
    physics_.compact([](Component& c) -> int32_t& { return c.physicsIndex_; });
    late_.compact([](Component& c) -> int32_t& { return c.lateIndex_; });
}

// ---------------------------------------------------------------- destruction

void World::destroy(Object* o) {
    if (!o || o->destroyQueued_) return;
    // The flag takes the object out of find and awaken at once, while its hooks wait for
    // flushDestroys.
    o->destroyQueued_ = true;
    destroyObjects_.emplace_back(o);
}

void World::destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    destroyComponents_.emplace_back(c);
}

void World::destroyNow(Object& root) {
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    // Disable everything first, then the destroy hooks, then free: a destroy hook may still look at
    // its siblings.
    for (Object* o : subtree) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            refreshLive(*c);
        }
    }
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            // Pending timers point straight at the component, so they must go first.
            if (Engine* e = Engine::current()) e->timers().cancelAll(*c);
            c->stopAllSequences();
            if (c->created_) c->onDestroy();
        }
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    } else if (!clearingSlot_) {
        eraseRoot(root);
    }
    // Children before parents, so no parent is freed while a child still points at it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        release(**it);
    needsSweep_ = true;
}

void World::release(Object& o) {
    for (auto& c : o.components_) {
        componentSlots().remove(c->id_);
        c->id_ = {};
    }
    objectSlots().remove(o.id_);
    // The emptied id is the mark by which sweep frees the object and clearSlot skips it; the
    // memory stays until then.
    o.id_ = {};
    o.destroyQueued_ = true;
}

void World::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    all_.erase(
        std::remove_if(all_.begin(), all_.end(), [](const std::unique_ptr<Object>& p) { return !p->id_; }),
        all_.end());
}

void World::flushDestroys() {
    // Destroy hooks may ask for more destroys; they are flushed in the same pass.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Queues are swapped into locals so hooks can add to the members for the next round. After
        // 16 rounds the rest stays queued for the next flush, which stops hooks that keep
        // destroying from hanging the frame.
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            Object& o = c->object();
            c->destroyed_ = true;
            refreshLive(*c);
            if (Engine* e = Engine::current()) e->timers().cancelAll(*c);
            c->stopAllSequences();
            if (c->created_) c->onDestroy();
            componentSlots().remove(c->id_);
            c->id_ = {};
            // Unlike objects, a component is freed right here; its handle and its dispatch list
            // entries are already gone.
            auto& list = o.components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<ObjectRef> objs;
        objs.swap(destroyObjects_);
        for (auto& ref : objs)
            if (Object* o = ref.get()) destroyNow(*o);
    }
    sweep();
}

void World::clearSlot(SceneSlot slot, bool runHooks) {
    std::vector<Object*> roots = roots_[slot];
    if (runHooks) {
        // The root list is cleared once at the end rather than erased from per root; a root that a
        // destroy hook already took with it is skipped.
        clearingSlot_ = true;
        for (Object* r : roots)
            if (r->id_ && objectSlots().get(r->id_) == r) destroyNow(*r);
        clearingSlot_ = false;
        // Filters by id instead of clearing, so a root made by a destroy hook meanwhile stays
        // listed.
        auto& live = roots_[slot];
        live.erase(std::remove_if(live.begin(), live.end(), [](Object* o) { return !o->id_; }), live.end());
    } else {
        for (Object* r : roots) {
            std::vector<Object*> subtree;
            collectSubtree(*r, subtree);
            for (Object* o : subtree)
                release(*o);
        }
        roots_[slot].clear();
        needsSweep_ = true;
    }
    sweep();
}

void World::promoteStaging() {
    std::vector<Object*> staged;
    // Slots change for all trees first, so that parentActiveOf stops treating the roots as staged.
    staged.swap(roots_[kStaging]);
    for (Object* r : staged) {
        std::vector<Object*> subtree;
        collectSubtree(*r, subtree);
        for (Object* o : subtree)
            o->sceneSlot_ = kRunning;
        roots_[kRunning].push_back(r);
    }
    for (Object* r : staged)
        refreshHierarchy(*r);
    // Catches components that refreshHierarchy passed over because their object's active flag did
    // not change.
    for (Object* r : staged)
        awaken(*r);
}

void World::clearAll() {
    // Staged objects never came to life and go silently; the others get their disable and destroy
    // hooks so that services they registered with forget them.
    clearSlot(kStaging, false);
    clearSlot(kRunning, true);
    clearSlot(kPersistent, true);
    // Hooks run above may have queued starts and destroys for objects that are now gone.
    pendingStarts_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    update_ = {};
    physics_ = {};
    late_ = {};
}

}  // namespace engine
