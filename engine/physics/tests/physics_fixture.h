// Shared fixture of the physics tests: an engine with a physics world and a recorder component
// that writes every physics event it hears into one log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace physics_test {

inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs "<label>.<event>:<other object's name>".
class Recorder : public engine::Component {
  public:
    std::string label = "r";
    void onTriggerEnter(engine::Collider& other) override { add("enter", other); }
    void onTriggerStay(engine::Collider& other) override { add("stay", other); }
    void onTriggerExit(engine::Collider& other) override { add("exit", other); }
    void onCollisionEnter(const engine::Collision& c) override { add("hit", *c.collider); }

  private:
    void add(const char* what, engine::Collider& other) {
        eventLog().push_back(label + "." + what + ":" + other.object().name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        engine::resetProcessState();
        eventLog().clear();
        engine_.addSystem(&physics_);
    }
    ~PhysicsTest() override { eventLog().clear(); }

    // One frame holding exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_.frame(0.02f);
    }
    engine::Object& make(const std::string& name, engine::Vec3 at, engine::Object* parent = nullptr) {
        engine::Object& o = engine_.world().create(name, parent);
        o.transform().setPosition(at);
        return o;
    }
    engine::Object& sphere(const std::string& name, engine::Vec3 at, float r, bool isTrigger,
                           engine::Object* parent = nullptr) {
        engine::Object& o = make(name, at, parent);
        o.add<engine::SphereCollider>(r).isTrigger = isTrigger;
        return o;
    }
    static std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(eventLog());
        return out;
    }

    engine::PhysicsWorld physics_;  // declared first: it outlives the engine
    engine::Engine engine_;
};

}  // namespace physics_test
