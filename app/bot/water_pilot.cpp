// The water levels' pilot. (Placeholder: it stands still until the real pilot lands.)
#include "app/bot/level_pilot.h"

namespace app::bot {

namespace {

class WaterPilot : public LevelPilot {
  public:
    void begin(engine::Engine&, uint64_t) override {}
    void step(engine::Engine&, ScriptInput&) override {}
    std::string trouble() const override { return "the water pilot is not built yet"; }
    void end(engine::Engine&, ScriptInput&) override {}
};

}  // namespace

std::unique_ptr<LevelPilot> makeWaterPilot() { return std::make_unique<WaterPilot>(); }

}  // namespace app::bot
