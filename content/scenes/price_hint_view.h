// PriceHintView: the line under a store price tag that says how far the balance is from the price
// ("Earn 800 more coins"); hidden while the balance covers it, when the tag's BUY does the rest. It
// rewrites its text only when the shortfall changes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/state/wallet.h"

namespace content {

class PriceHintView : public engine::Component {
  public:
    int price = 0;
    engine::ObjectRef hint;  // the line's object, shown only while coins are short
    engine::Ref<engine::Text> text;

    void update() override {
        const int shortBy = price - game::state::Wallet::balance();
        engine::Object* h = hint.get();
        if (h && h->activeSelf() != (shortBy > 0)) h->setActive(shortBy > 0);
        engine::Text* t = text.get();
        if (!t || shortBy <= 0 || shortBy == shown_) return;
        shown_ = shortBy;
        t->setText("Earn " + std::to_string(shortBy) + " more coins");
    }

  private:
    int shown_ = 0;
};

}  // namespace content
