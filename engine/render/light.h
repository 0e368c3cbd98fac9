// Light: the scene's directional light (the sun, or the light shafts under water).
//
// It shines along its object's forward direction. A cookie texture (a grey mask: its red channel
// scales the light) is projected along the light onto lit surfaces, tiled every cookieSize world
// units; swapping the cookie every frame animates the underwater caustics. The first enabled light
// is used; ambient light and fog are global render settings.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class Light : public Component {
  public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
    TexturePtr cookie;
    float cookieSize = 10.f;

    Vec3 direction() const;

    // The light the renderer uses: the first enabled one, or null.
    static Light* active();
    static const std::vector<Light*>& allEnabled();

    void onEnable() override;
    void onDisable() override;

  private:
    int registryIndex_ = -1;
};

}  // namespace engine
