/*
 * Simulates bursts of particles on the CPU and supplies the shape, matrix and material to draw
 * them with. Play() fills slots of a pool, update() ages and moves the live ones, and a particle
 * is dead once its age reaches its life; dead ones stay in the pool until a later burst overwrites
 * them. Enabled bursts register in one shared list.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/registry.h"

namespace engine {

namespace {
EnabledList<ParticleBurst>& bursts() {
    static EnabledList<ParticleBurst> list;
    return list;
}
}  // namespace

void ParticleBurst::registerOperations() {
    OperationRegistry::add<ParticleBurst>("ParticleBurst", {{"Play", &ParticleBurst::Play}});
}

float ParticleBurst::random01() {
    // The unsigned arithmetic wraps at 32 bits. Dropping the low 8 bits leaves 24, which a float
    // holds exactly, so the result stays below 1.
    randomState_ = randomState_ * 1664525u + 1013904223u;
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::onCreate() {
    randomState_ ^= object().id().index * 2654435761u;
    // Room for two full bursts. A negative count would turn into a huge size here without the max.
    particles_.reserve(static_cast<size_t>(std::max(count, 1)) * 2);
}

void ParticleBurst::start() {
    if (playOnStart) Play();
}

void ParticleBurst::Play() {
    Vec3 origin = transform().position();
    int n = std::clamp(count, 0, 2000);
    // Reuse dead slots first so repeated bursts keep the pool at its size.
    size_t slot = 0;
    for (int i = 0; i < n; ++i) {
        // The slot just filled is alive, so the next pass steps over it, and one burst scans the
        // pool only once.
        while (slot < particles_.size() && particles_[slot].age < particles_[slot].life)
            ++slot;
        float yaw = random01() * 2.f * kPi;
        // The y of a unit direction: spread 0 gives 1, spread 1 gives 1 down to 0.1, and 2 or more
        // gives -1 to 1. Values between 1 and 2 act as 1.
        float elevation =
            spread >= 2.f ? (random01() * 2.f - 1.f) : 1.f - random01() * std::min(spread, 1.f) * 0.9f;
        float horizontal = std::sqrt(std::max(0.f, 1.f - elevation * elevation));
        Vec3 dir(std::cos(yaw) * horizontal, elevation, std::sin(yaw) * horizontal);
        Particle p;
        p.position = origin;
        p.velocity = dir * speed * (0.5f + 0.5f * random01());
        p.color = glm::mix(colorA, colorB, random01());
        p.age = 0.f;
        p.life = lifetime * (0.6f + 0.4f * random01());
        p.spin = (random01() - 0.5f) * 720.f;
        if (slot < particles_.size())
            particles_[slot] = p;
        else
            particles_.push_back(p);
    }
}

int ParticleBurst::aliveCount() const {
    int n = 0;
    for (const Particle& p : particles_)
        n += p.age < p.life ? 1 : 0;
    return n;
}

void ParticleBurst::update() {
    float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

Mesh& ParticleBurst::shape() const {
    static MeshPtr flake = meshes::makeSphere(6, 4);
    return cubes ? *meshes::box() : *flake;
}

Mat4 ParticleBurst::modelOf(const Particle& p) const {
    // Shrinks to 40% at the end of life: size 0.15 ends at 0.06. Life must not be zero.
    float s = size * (1.f - 0.6f * p.age / p.life);
    return glm::translate(Mat4(1.f), p.position) *
           glm::mat4_cast(angleAxis(p.spin * p.age, Vec3(0.3f, 1.f, 0.2f))) * glm::scale(Mat4(1.f), Vec3(s));
}

Material& ParticleBurst::material() {
    static MaterialPtr material = [] {
        auto m = std::make_shared<Material>("particles", Vec4(1.f));
        m->emission = 0.55f;
        m->receivesCookie = false;
        return m;
    }();
    return *material;
}

const std::vector<ParticleBurst*>& ParticleBurst::allEnabled() {
    return bursts().items;
}

void ParticleBurst::onEnable() {
    bursts().add(this, registryIndex_);
}

void ParticleBurst::onDisable() {
    // The last entry moves into the freed place, so its own index is updated through this
    // accessor.
    bursts().remove(registryIndex_, [](ParticleBurst* b) -> int& { return b->registryIndex_; });
}

}  // namespace engine
