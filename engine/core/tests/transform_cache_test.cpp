// World poses kept by each transform: after every kind of change that could leave a kept value
// behind (a local or world set, a parent or grandparent moved, a reparent, a destroy), every
// object's world values equal those computed afresh from the local poses, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"

using namespace engine;

namespace {

// The world values of an object computed from the local poses up the chain, with the sums the
// transform uses.
struct Oracle {
    Mat4 matrix;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Oracle oracleOf(const Transform& t) {
    Object* parent = t.object().parent();
    if (!parent) return {t.localMatrix(), t.localPosition(), t.localRotation(), t.localScale()};
    Oracle up = oracleOf(parent->transform());
    return {up.matrix * t.localMatrix(), Vec3(up.matrix * Vec4(t.localPosition(), 1.f)),
            glm::normalize(up.rotation * t.localRotation()), up.scale * t.localScale()};
}

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Reads every world value of every object, so the transforms keep them before the next change.
void readAll(const std::vector<Object*>& objects) {
    for (Object* o : objects) {
        const Transform& t = o->transform();
        (void)t.position();
        (void)t.rotation();
        (void)t.lossyScale();
        (void)t.worldToLocal();
    }
}

void expectFresh(const std::vector<Object*>& objects, const std::string& step) {
    for (Object* o : objects) {
        const Transform& t = o->transform();
        Oracle want = oracleOf(t);
        EXPECT_TRUE(sameBits(t.position(), want.position)) << step << ": position of " << o->name();
        EXPECT_TRUE(sameBits(t.rotation(), want.rotation)) << step << ": rotation of " << o->name();
        EXPECT_TRUE(sameBits(t.lossyScale(), want.scale)) << step << ": scale of " << o->name();
        EXPECT_TRUE(sameBits(t.localToWorld(), want.matrix)) << step << ": matrix of " << o->name();
        EXPECT_TRUE(sameBits(t.worldToLocal(), glm::inverse(want.matrix)))
            << step << ": inverse of " << o->name();
    }
}

// A root, a child, a grandchild below it and a second child: a chain of three and a side branch.
struct Tree {
    Object* root;
    Object* child;
    Object* grandchild;
    Object* side;
    std::vector<Object*> all() const { return {root, child, grandchild, side}; }
};

Tree build() {
    Tree t;
    t.root = createObject("Root");
    t.child = createObject("Child", t.root);
    t.grandchild = createObject("Grandchild", t.child);
    t.side = createObject("Side", t.root);
    t.root->transform().setLocalPosition({1.f, 2.f, 3.f});
    t.root->transform().setLocalEulerAngles({0.f, 30.f, 0.f});
    t.root->transform().setLocalScale({2.f, 2.f, 2.f});
    t.child->transform().setLocalPosition({0.5f, 0.f, -1.f});
    t.child->transform().setLocalEulerAngles({10.f, 0.f, 5.f});
    t.grandchild->transform().setLocalPosition({0.f, 1.f, 0.25f});
    t.side->transform().setLocalPosition({-3.f, 0.f, 0.f});
    return t;
}

struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

}  // namespace

TEST(TransformCache, WorldValuesFollowEveryChangeInTheChain) {
    const std::vector<Change> changes = {
        {"set local position",
         [](Tree& t) {
             t.grandchild->transform().setLocalPosition({4.f, 0.f, 1.f});
         }},
        {"set local rotation",
         [](Tree& t) {
             t.child->transform().setLocalEulerAngles({0.f, 90.f, 0.f});
         }},
        {"set local scale",
         [](Tree& t) {
             t.child->transform().setLocalScale({1.f, 3.f, 1.f});
         }},
        {"set world position",
         [](Tree& t) {
             t.grandchild->transform().setPosition({7.f, -2.f, 5.f});
         }},
        {"set world rotation",
         [](Tree& t) {
             t.child->transform().setRotation(fromEuler({0.f, -45.f, 20.f}));
         }},
        {"parent moved",
         [](Tree& t) {
             t.child->transform().translate({0.f, 0.f, 2.f});
         }},
        {"grandparent moved",
         [](Tree& t) {
             t.root->transform().setPosition({-5.f, 1.f, 9.f});
         }},
        {"grandparent turned",
         [](Tree& t) {
             t.root->transform().rotate({0.f, 1.f, 0.f}, 33.f);
         }},
        {"reparent keeping the world pose", [](Tree& t) { t.grandchild->setParent(t.side); }},
        {"reparent keeping the local pose", [](Tree& t) { t.grandchild->setParent(t.side, false); }},
        {"made a root", [](Tree& t) { t.child->setParent(nullptr, false); }},
        {"root put under a new parent",
         [](Tree& t) {
             Object* holder = createObject("Holder");
             holder->transform().setLocalPosition({0.f, 10.f, 0.f});
             t.root->setParent(holder, false);
         }},
        {"sibling destroyed and a new child made",
         [](Tree& t) {
             destroy(t.side);
             engine::testing::runFrames(*Engine::current(), 1);
             t.side = createObject("NewSide", t.child);
             t.side->transform().setLocalPosition({1.f, 1.f, 1.f});
         }},
    };
    for (const Change& change : changes) {
        resetProcessState();
        Engine engine;
        Tree tree = build();
        readAll(tree.all());
        change.apply(tree);
        expectFresh(tree.all(), change.name);
        // A second change after the first was read: the kept values must move again.
        readAll(tree.all());
        tree.root->transform().setLocalPosition(tree.root->transform().localPosition() +
                                                Vec3(0.f, 0.5f, 0.f));
        expectFresh(tree.all(), std::string(change.name) + ", then the root moved");
    }
}
