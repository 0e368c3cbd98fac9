// SceneRenderSettings: the look of the scene its object belongs to.
//
// A scene builder adds one to a root object of its scene and fills `settings`. It takes effect when
// the object is enabled: at once for a scene loaded in the foreground, at the switch for a scene built
// in the background, and it is gone with its scene. One per scene; with several enabled the first
// enabled one is used.
#pragma once

#include "engine/core/component.h"
#include "engine/render/render_settings.h"

namespace engine {

class SceneRenderSettings : public Component {
  public:
    SceneRenderSettings() = default;
    explicit SceneRenderSettings(const RenderSettings& s) : settings(s) {}

    RenderSettings settings;

    // The first enabled one, or null.
    static SceneRenderSettings* active();

    void onEnable() override;
    void onDisable() override;

  private:
    int registryIndex_ = -1;
};

}  // namespace engine
