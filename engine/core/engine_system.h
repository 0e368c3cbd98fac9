// EngineSystem: a service that takes part in the frame (input, physics, tweens, audio, rendering,
// the preference store). Systems are called in the order they were added, at fixed points of the
// frame; see Engine::frame.
#pragma once

namespace engine {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Start of the frame: gather input.
    virtual void beginFrame() {}
    // Each physics step, after the components' physicsStep hooks: simulate and deliver events.
    virtual void physicsStep(float step) {}
    // After the components' update hooks, before delayed calls (tweens advance here).
    virtual void update() {}
    // After the after-frame updates: layout, audio mixing.
    virtual void afterUpdate() {}
    virtual void render() {}
    // Very last step of the frame, after destroys and scene loads (the preference store flushes).
    virtual void endOfFrame() {}
    // A scene load is about to tear down the running scene.
    virtual void sceneUnloading() {}
};

}  // namespace engine
