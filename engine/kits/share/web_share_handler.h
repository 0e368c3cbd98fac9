// WebShareHandler: sharing in the browser build. A phone's browser has the system's share sheet
// (the Web Share API): the subject, the text and a saved picture go to it as one request. Where
// there is none (most desktop browsers), the text goes to the clipboard instead. Either way the
// request is logged, as on the desktop.
#pragma once

#include "engine/kits/share/share_service.h"

namespace engine {

class WebShareHandler : public ShareHandler {
  public:
    bool start(const ShareRequest& request) override;
};

}  // namespace engine
