// PrefsSystem: saves the frame's preference writes at the very end of every frame, as one
// transaction, and once more when it goes away. At a scene load it also makes the saved values
// safe against a power cut, since progress is mostly written just before a level ends.
#pragma once

#include "engine/core/engine_system.h"

namespace engine {

class PrefsSystem : public EngineSystem {
  public:
    ~PrefsSystem() override;
    void sceneUnloading() override;
    void endOfFrame() override;
};

}  // namespace engine
