/*
 * Routes share requests through one process-wide state holding the current handler and the recent
 * requests. start() creates the desktop handler when none is set, so setHandler(null) and reset()
 * both lead back to it on the next request.
 */
#include "engine/kits/share/share_service.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/kits/share/desktop_share_handler.h"

namespace engine {

namespace {
constexpr size_t kHistory = 16;
struct State {
    std::unique_ptr<ShareHandler> handler;
    std::vector<ShareRequest> history;
};
State& state() {
    static State s;
    SNAPMIRE_ON_PROCESS_RESET(ShareService::reset);
    return s;
}
}  // namespace

bool ShareService::start(const ShareRequest& request) {
    State& s = state();
    if (!s.handler) s.handler = std::make_unique<DesktopShareHandler>();
    // Drops the oldest entry when full: the 17th request pushes out the first.
    if (s.history.size() == kHistory) s.history.erase(s.history.begin());
    // Recorded before the handler runs, so a refused request is in the history as well.
    s.history.push_back(request);
    return s.handler->start(request);
}

void ShareService::setHandler(std::unique_ptr<ShareHandler> handler) {
    state().handler = std::move(handler);
}

const std::vector<ShareRequest>& ShareService::history() {
    return state().history;
}

void ShareService::reset() {
    State& s = state();
    s.handler.reset();
    s.history.clear();
}

}  // namespace engine
