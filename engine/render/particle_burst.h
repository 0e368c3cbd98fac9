// ParticleBurst: a short spray of small coloured bits (the game's presets: content/effects/).
//
// Play() emits `count` particles from the object's position; they fly out, fall with gravity,
// shrink and vanish after their lifetime. The pool is sized once, so bursts never allocate in play.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Material;
class Mesh;

class ParticleBurst : public Component {
  public:
    int count = 30;
    float lifetime = 1.f;
    float speed = 4.f;
    float gravity = 9.8f;
    float size = 0.15f;
    float spread = 1.f;  // 0 = straight up, 1 = any upward direction, 2 = any direction
    Vec4 colorA{1.f};
    Vec4 colorB{1.f};
    bool playOnStart = false;
    bool cubes = true;  // spinning cubes; false draws flat round flakes

    void Play();
    int aliveCount() const;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Vec4 color;
        float age;
        float life;
        float spin;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // How the renderer draws the particles: each is an instance of the burst's shape, shrinking as it
    // ages and spinning, with its colour as the tint of the one material every burst shares.
    Mesh& shape() const;
    Mat4 modelOf(const Particle& p) const;
    static Material& material();

    static const std::vector<ParticleBurst*>& allEnabled();
    static void registerOperations();

    void onCreate() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    std::vector<Particle> particles_;
    // The effect's own random stream, so bursts never shift the game's seeded sequence.
    uint32_t randomState_ = 0x9e3779b9u;
    float random01();
    int registryIndex_ = -1;
};

}  // namespace engine
