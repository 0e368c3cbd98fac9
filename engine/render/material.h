// Material: the look of a surface, shared by every renderer that points to it.
//
// Changing a shared material (its colour or main texture) changes every object drawn with it at
// once; that is how a colour scheme chosen in the store reaches the crocodiles of a level.
#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
  public:
    enum class Shading {
        Lit,    // directional + ambient light, fog, cookie
        Unlit,  // colour and texture only (sky cards, markers, effects); still fogged
        Water,  // animated waves in the vertex stage, fresnel-ish tint
    };

    Material() = default;
    explicit Material(std::string name, Vec4 color = Vec4(1.f), TexturePtr mainTexture = nullptr)
        : name(std::move(name)), color(color), mainTexture(std::move(mainTexture)) {}

    std::string name;
    Vec4 color{1.f};         // multiplies the texture and the vertex colours
    TexturePtr mainTexture;  // null draws the plain colour
    Vec2 textureScale{1.f};  // uv tiling
    Shading shading = Shading::Lit;
    bool transparent = false;  // alpha blended, drawn after the opaque pass, no depth writes
    bool doubleSided = false;
    bool receivesCookie = true;
    float emission = 0.f;  // 0..1: how much of the colour ignores lighting
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Vec4 color, TexturePtr texture = nullptr) {
    return std::make_shared<Material>(std::move(name), color, std::move(texture));
}

}  // namespace engine
