// The land levels' pilot. (Placeholder: it stands still until the real pilot lands.)
#include "app/bot/level_pilot.h"

namespace app::bot {

namespace {

class LandPilot : public LevelPilot {
  public:
    void begin(engine::Engine&, uint64_t) override {}
    void step(engine::Engine&, ScriptInput&) override {}
    std::string trouble() const override { return "the land pilot is not built yet"; }
    void end(engine::Engine&, ScriptInput&) override {}
};

}  // namespace

std::unique_ptr<LevelPilot> makeLandPilot() { return std::make_unique<LandPilot>(); }

}  // namespace app::bot
