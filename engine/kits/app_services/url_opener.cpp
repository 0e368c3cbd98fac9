/*
 * Filters addresses before a replaceable backend sees them: open() needs an exact match in the
 * configured list, then a well-formed address, and only then calls the backend and records a
 * success. The list, the history and the backend share one process-wide State, which the process
 * reset clears through UrlOpener::reset(). With no backend set, an accepted address is logged and
 * still counts as opened.
 */
#include "engine/kits/app_services/url_opener.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_reset.h"
#include "engine/kits/app_services/system_opener.h"

namespace engine {

namespace {
struct State {
    std::vector<std::string> allowed;
    std::vector<std::string> opened;
    UrlOpener::Backend backend;
};
State& state() {
    static State s;
    SNAPMIRE_ON_PROCESS_RESET(UrlOpener::reset);
    return s;
}

// A scheme followed by ':', and nothing a command line or a terminal could trip on.
bool wellFormed(std::string_view url) {
    size_t colon = url.find(':');
    // An empty address or "abc" has no colon, and ":x" has nothing before it; all are rejected.
    if (colon == 0 || colon == std::string_view::npos) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        // Digits and + - . are accepted only after the first character: "h2:" passes, "2h:" does
        // not.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
    // reject them as control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}
}  // namespace

void UrlOpener::setAllowed(std::vector<std::string> urls) {
    state().allowed = std::move(urls);
}

void UrlOpener::allow(std::string url) {
    state().allowed.push_back(std::move(url));
}

bool UrlOpener::isAllowed(std::string_view url) {
    const auto& list = state().allowed;
    return std::find(list.begin(), list.end(), url) != list.end();
}

bool UrlOpener::open(std::string_view url) {
    State& s = state();
    if (!isAllowed(url)) {
        Log::warning("refused to open an address that is not configured: ", url);
        return false;
    }
    if (!wellFormed(url)) {
        Log::warning("refused to open a malformed address: ", url);
        return false;
    }
    std::string u(url);
    Log::info("open address: ", u);
    bool ok = s.backend ? s.backend(u) : true;
    if (!ok) Log::warning("the platform could not open the address ", u);
    if (ok) s.opened.push_back(std::move(u));
    return ok;
}

void UrlOpener::setBackend(Backend backend) {
    state().backend = std::move(backend);
}

void UrlOpener::useSystemOpener() {
    setBackend([](const std::string& url) { return openWithSystem(url); });
}

void UrlOpener::useLogOnly() {
    setBackend(nullptr);
}

const std::vector<std::string>& UrlOpener::opened() {
    // Refers to the live list: later open() calls extend it and reset() empties it.
    return state().opened;
}

void UrlOpener::reset() {
    State& s = state();
    s.allowed.clear();
    s.opened.clear();
    s.backend = nullptr;
}

}  // namespace engine
