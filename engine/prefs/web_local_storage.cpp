// Local storage as the preference slot. Its writes are synchronous and whole, and the browser
// keeps them on disk by itself: a reload or a closed tab keeps every flushed frame; only a browser
// or machine crash within moments of a flush can lose that flush.
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/prefs/local_storage_slot.h"

namespace {

// Returns a malloc'd copy of the value (freed by the caller), or null when there is none.
// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(char*, snapmireStorageRead, (const char* key), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, snapmireStorageWrite, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;  // storage full, or switched off for this page
    }
});
// clang-format on

class LocalStorageSlot : public engine::SnapshotPrefStore::Slot {
  public:
    explicit LocalStorageSlot(std::string key) : key_(std::move(key)) {}
    std::optional<std::string> read() override {
        char* text = snapmireStorageRead(key_.c_str());
        if (!text) return std::nullopt;
        std::string out(text);
        std::free(text);
        return out;
    }
    bool write(const std::string& text) override {
        return snapmireStorageWrite(key_.c_str(), text.c_str()) != 0;
    }
    bool keepAside(const std::string& suffix, const std::string& text) override {
        return snapmireStorageWrite((key_ + "." + suffix).c_str(), text.c_str()) != 0;
    }
    std::string describe() const override { return "local storage \"" + key_ + "\""; }

  private:
    std::string key_;
};

}  // namespace

namespace engine {

std::unique_ptr<SnapshotPrefStore::Slot> localStorageSlot(const std::string& key) {
    return std::make_unique<LocalStorageSlot>(key);
}

}  // namespace engine
