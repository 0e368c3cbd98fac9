#include "engine/prefs/prefs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_reset.h"
#include "engine/prefs/memory_pref_store.h"

namespace engine {

namespace {

struct Installed {
    Installed() {
        // Touch the log first so that it outlives this holder: the store's closing flush may log.
        Log::history();
        store = std::make_unique<MemoryPrefStore>();
    }
    // A normal exit still saves what the last frame wrote.
    ~Installed() { store.reset(); }
    std::unique_ptr<PrefStore> store;
};

Installed& installed() {
    static Installed holder;
    return holder;
}

// Tests start from a clean process: an empty in-memory store.
SNAPMIRE_ON_PROCESS_RESET([] { Prefs::use(nullptr); });

}  // namespace

void Prefs::use(std::unique_ptr<PrefStore> next) {
    std::unique_ptr<PrefStore>& current = installed().store;
    if (current) current->flush();
    current.reset();
    current = next ? std::move(next) : std::make_unique<MemoryPrefStore>();
}

PrefStore& Prefs::store() {
    return *installed().store;
}

bool Prefs::flush() {
    return store().flush();
}

void Prefs::shutdown() {
    use(nullptr);
}

}  // namespace engine
