// ShareService: hands share requests to the platform ("start" on the phone).
//
// The handler decides what sharing means where the game runs; the default is the desktop handler.
// Every request that reaches start() is kept in a short history for tests and play scripts.
#pragma once

#include <memory>
#include <vector>

#include "engine/kits/share/share_request.h"

namespace engine {

class ShareHandler {
  public:
    virtual ~ShareHandler() = default;
    // Returns whether the platform took the request.
    virtual bool start(const ShareRequest& request) = 0;
};

class ShareService {
  public:
    static bool start(const ShareRequest& request);
    // Null puts the desktop handler back.
    static void setHandler(std::unique_ptr<ShareHandler> handler);
    // Requests started since the last reset, oldest first.
    static const std::vector<ShareRequest>& history();
    static void reset();
};

}  // namespace engine
