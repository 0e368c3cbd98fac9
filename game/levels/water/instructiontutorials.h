// instructiontutorials: the four pages of the first-time tutorial, paged by their next buttons.
// The last page closes the tutorial and has the director point at the controls.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class instructiontutorials : public engine::Component {
  public:
    std::array<engine::ObjectRef, 4> tutorials;
    // The tutorial's own overlay, closed after the last page.
    engine::ObjectRef tgm;

    void start() override;
    void firstone();
    void secondone();
    void thirdone();
    void fourthone();
    void fiveone();

  private:
    void page(int hide, int show);
};

}  // namespace game
