// LossReasonView: writes into a text why the last level was lost ("Bitten by a shark", "Your
// health ran out", ...), from the cause the level result settled when the bar ran out. It sits on
// the loss panels of the level scenes and of the reward scene and rewrites the text only when the
// cause changes.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/contracts/loss_cause.h"

namespace content {

class LossReasonView : public engine::Component {
  public:
    engine::Ref<engine::Text> text;

    static std::string_view reasonFor(game::contracts::Harm harm) {
        using game::contracts::Harm;
        switch (harm) {
            case Harm::None:
                return "";
            case Harm::Drain:
                return "Your health ran out";
            case Harm::Shark:
                return "Bitten by a shark";
            case Harm::Crocodile:
                return "Bitten by a crocodile";
            case Harm::Snake:
                return "Bitten by a snake";
            case Harm::GlassCage:
                return "Hurt on a glass cage";
        }
        return "";
    }

    void update() override {
        engine::Text* t = text.get();
        const game::contracts::Harm now = game::contracts::LossCause::lost();
        if (!t || (shown_ && now == last_)) return;
        t->setText(reasonFor(now));
        last_ = now;
        shown_ = true;
    }

  private:
    game::contracts::Harm last_ = game::contracts::Harm::None;
    bool shown_ = false;
};

}  // namespace content
