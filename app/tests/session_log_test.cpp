// The session log: each start keeps the last session's log as snapmire.log.1 and starts a new one
// that receives every later log line.
#include "app/session_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace app {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SessionLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("snapmire_session_log_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        engine::Log::closeFile();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(SessionLogTest, KeepsThisSessionAndTheOneBefore) {
    std::string error;
    for (int session = 1; session <= 3; ++session) {
        ASSERT_TRUE(startSessionLog(dir_, "session " + std::to_string(session), error)) << error;
        engine::Log::warning("line of session ", session);
    }
    engine::Log::closeFile();
    const std::string now = readFile(dir_ / "snapmire.log");
    const std::string before = readFile(dir_ / "snapmire.log.1");
    EXPECT_NE(now.find("session 3\n"), std::string::npos) << now;
    EXPECT_NE(now.find("warning: line of session 3\n"), std::string::npos) << now;
    EXPECT_EQ(now.find("session 2"), std::string::npos) << now;
    EXPECT_NE(before.find("warning: line of session 2\n"), std::string::npos) << before;
    EXPECT_EQ(before.find("session 1"), std::string::npos) << before;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "snapmire.log.2"));
}

TEST_F(SessionLogTest, AFolderThatCannotHoldTheLogIsReported) {
    // A file where the folder should be: neither the move nor the new log can happen.
    const std::filesystem::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    std::string error;
    EXPECT_FALSE(startSessionLog(notAFolder, "session", error));
    EXPECT_NE(error.find((notAFolder / "snapmire.log").string()), std::string::npos) << error;
    // Later lines still reach the history, with no file behind them.
    engine::Log::info("after the failure");
    EXPECT_TRUE(engine::Log::contains("after the failure"));
}

}  // namespace
}  // namespace app
