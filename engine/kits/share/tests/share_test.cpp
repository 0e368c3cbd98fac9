/*
 * Tests sharing from the service down to the desktop handler. The fixture installs a handler whose
 * callbacks record their argument in vectors, so tests can check what would have reached the
 * clipboard or file manager. Process state is reset around each test because the handler, history
 * and log are shared by the whole process. The last test leaves the service out and uses the
 * platform clipboard with and without SDL video.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/kits/share/desktop_share_handler.h"
#include "engine/kits/share/share_service.h"

using namespace engine;

namespace {

class ShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        // The spaces in the folder name are deliberate: the image test looks for them
        // percent-encoded in the address. The test name keeps the tests' folders apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("snapmire share test " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        auto handler = std::make_unique<DesktopShareHandler>();
        // Both callbacks capture the fixture, so this handler must not be called once the fixture
        // is gone.
        handler->setClipboard = [this](const std::string& t) {
            clipboard_.push_back(t);
            return true;
        };
        handler->revealFolder = [this](const std::string& u) {
            revealed_.push_back(u);
            return true;
        };
        ShareService::setHandler(std::move(handler));
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        resetProcessState();
    }

    std::filesystem::path dir_;
    std::vector<std::string> clipboard_, revealed_;
};

TEST_F(ShareTest, TextShareIsLoggedAndPutOnTheClipboard) {
    ShareRequest r;
    r.setAction(std::string(kActionSend)).setType("text/plain");
    r.putExtra(kExtraSubject, "Download and Play Now Snapmire");
    r.putExtra(kExtraText, "first");
    r.putExtra(kExtraText, "https://example.org/app?hl=en");  // replaces, keeps its place
    // Three puts but two keys, so the second text must have overwritten the first.
    ASSERT_EQ(r.extras().size(), 2u);
    EXPECT_TRUE(ShareService::start(r));

    EXPECT_EQ(clipboard_, std::vector<std::string>{"https://example.org/app?hl=en"});
    EXPECT_TRUE(revealed_.empty());
    EXPECT_TRUE(
        Log::contains("action=ACTION_SEND type=text/plain EXTRA_SUBJECT=\"Download and Play Now Snapmire\" "
                      "EXTRA_TEXT=\"https://example.org/app?hl=en\""));
    // Exactly one entry, which relies on the reset in SetUp() having emptied the history.
    ASSERT_EQ(ShareService::history().size(), 1u);
    EXPECT_EQ(*ShareService::history()[0].extra(kExtraSubject), "Download and Play Now Snapmire");
}

TEST_F(ShareTest, ImageShareRevealsTheFolderOfTheSavedFile) {
    auto file = dir_ / "GamePromo.png";
    // The temporary stream closes at the end of this statement, so the file exists on disk before
    // the handler checks it.
    std::ofstream(file) << "png";
    ShareRequest r;
    r.setAction(std::string(kActionSend)).setType("image/png");
    r.putExtra(kExtraStream, file.string());
    r.putExtra(kExtraText, "Download and play top game from PlayStore.Link: \nhttps://example.org");
    EXPECT_TRUE(ShareService::start(r));
    ASSERT_EQ(revealed_.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(revealed_[0].rfind("file://", 0), 0u);
    EXPECT_NE(revealed_[0].find("snapmire%20share%20test"), std::string::npos);  // spaces encoded
    EXPECT_EQ(revealed_[0].find(' '), std::string::npos);
    EXPECT_TRUE(Log::contains(
        "EXTRA_TEXT=\"Download and play top game from PlayStore.Link: \\nhttps://example.org\""));
}

TEST_F(ShareTest, BadRequestsAreRefusedWithAnError) {
    struct Case {
        const char* name;
        std::string action, stream;
    };
    // The cases fail for different reasons: an empty action, a path with nothing there, a path
    // that is not a regular file, and a path that is not absolute whatever the working directory
    // holds.
    const Case cases[] = {
        {"no action", "", ""},
        {"missing file", "ACTION_SEND", (dir_ / "none.png").string()},
        {"a folder", "ACTION_SEND", dir_.string()},
        {"relative path", "ACTION_SEND", "GamePromo.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the refusal logged by one case would satisfy the log check of the next.
        Log::clear();
        ShareRequest r;
        r.setAction(c.action).setType("image/png");
        // The "no action" case gets no stream at all, so only its action can cause the refusal.
        if (!c.stream.empty()) r.putExtra(kExtraStream, c.stream);
        EXPECT_FALSE(ShareService::start(r));
        EXPECT_TRUE(Log::contains("share request refused"));
    }
    EXPECT_TRUE(revealed_.empty());
}

TEST(DesktopShareHandlerTest, DefaultClipboardNeedsVideoAndUsesIt) {
    resetProcessState();
    DesktopShareHandler handler;
    // An empty callback is skipped by the handler, so even a request with a stream would open
    // nothing.
    handler.revealFolder = nullptr;  // never open a real folder from a test
    ShareRequest r;
    r.setAction(std::string(kActionSend)).setType("text/plain").putExtra(kExtraText, "hello clipboard");
    // Headless: logged, nothing on a clipboard, still a success.
    EXPECT_TRUE(handler.start(r));
    // The request's own log line contains "hello clipboard", so the check looks for the longer
    // phrase logged only after a successful copy.
    EXPECT_FALSE(Log::contains("on the clipboard"));

    // The driver hint has to be set before the video subsystem starts, as the driver is chosen
    // then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video here: " << SDL_GetError();
    // The same handler now reaches the clipboard, since the platform function asks for video on
    // each call and not at construction.
    EXPECT_TRUE(handler.start(r));
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "hello clipboard");
    // SDL allocated this text, so it goes back through SDL's own free.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    resetProcessState();
}

}  // namespace
