// The store notice band: drawn over the top of the screen from the frame after saving starts to
// fail, gone after its seconds, and back when saving fails anew after it had worked again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/store_notice.h"
#include "app/tests/headless_game.h"
#include "engine/prefs/memory_pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"

namespace {

// A store whose failures the test switches on and off.
class SwitchedStore : public engine::MemoryPrefStore {
  public:
    std::string notice() const override {
        return failing ? "Progress cannot be saved: the disk is full" : "";
    }
    uint64_t noticeSerial() const override { return serial; }
    void fail() {
        failing = true;
        ++serial;
    }
    bool failing = false;
    uint64_t serial = 0;
};

class StoreNoticeTest : public HeadlessGame {
  protected:
    // Whether the top left of the last frame shows the band's red.
    bool bandShown(engine::RenderSystem& renderer) {
        engine::RgbaImage image = renderer.readPixels();
        if (!image.valid()) return false;
        const uint8_t* p = image.at(4, 30);
        return p[0] > 100 && p[1] < 60 && p[2] < 60;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f)
            game_->engine().frame(0.25f);
    }
};

TEST_F(StoreNoticeTest, TheBandShowsForEachNewFailureOfSaving) {
    std::string error;
    engine::RenderSystem* renderer = game_->startDrawing(error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    auto owned = std::make_unique<SwitchedStore>();
    SwitchedStore* store = owned.get();
    engine::Prefs::use(std::move(owned));
    startScene("PlayScreen1");
    run(1.f);
    EXPECT_FALSE(bandShown(*renderer));

    store->fail();  // saving fails mid-run
    run(0.5f);
    EXPECT_TRUE(bandShown(*renderer));
    run(static_cast<float>(app::kStoreNoticeSeconds) + 1.f);
    EXPECT_FALSE(bandShown(*renderer));

    store->failing = false;  // it works again, then fails again
    run(1.f);
    EXPECT_FALSE(bandShown(*renderer));
    store->fail();
    run(0.5f);
    EXPECT_TRUE(bandShown(*renderer));
}

}  // namespace
