// Runs every play script in app/tests/scripts against the real game on a fresh store, and checks
// that broken scripts fail naming their line.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "app/headless_loop.h"
#include "app/play_script.h"
#include "engine/core/operation_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

// SNAPMIRE_SOURCE_DIR has to be defined by the build as a string. The folder test reads its
// scripts from nowhere else, so moving the scripts means changing this path too.
std::filesystem::path scriptsDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "app/tests/scripts";
}

// A held button for the hold and release commands: it counts its presses and releases.
struct HoldCounter : engine::Component {
    // Static, because the scene builds its own HoldCounter inside a run and the game is gone by
    // the time runScript returns. The counts therefore carry over from one run to the next, and a
    // test must zero both before a run it wants to count.
    static inline int presses = 0;
    static inline int releases = 0;
    void press() { ++presses; }
    void release() { ++releases; }
};

// Builds the one button that the hold, release and press commands are tried on. The receiver of
// its operations is a separate object, so the binding has to name both the object and the
// operation.
void buildHoldScene() {
    using namespace engine;
    Object* canvas = createObject("Canvas");
    canvas->add<Canvas>();
    Object* button = createObject("Up", canvas);
    button->add<UiRect>().pin({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f});
    button->add<Image>();
    Object* counter = createObject("Counter");
    counter->add<HoldCounter>();
    Button& b = button->add<Button>();
    // These strings must match the type name and row names that runScript registers. A script
    // finds the button by the same text, as in "hold HoldCounter.press".
    b.addPress(*counter, "HoldCounter.press");
    b.addRelease(*counter, "HoldCounter.release");
}

// Texts and tagged objects for the text and tagged checks. Of the five objects tagged "Fish", three
// are active: one is inactive itself and one sits under an inactive parent.
void buildTagScene() {
    using namespace engine;
    Object* canvas = createObject("Canvas");
    canvas->add<Canvas>();
    Object* label = createObject("Label", canvas);
    label->add<UiRect>();
    // The two spaces after the 3 are deliberate: the text checks use them to show that spacing
    // inside a text counts while spacing around it does not.
    label->add<Text>().text = "Level 3  of 10";
    createObject("Plain", canvas)->add<UiRect>();
    for (const char* name : {"Fish1", "Fish2", "Fish3"})
        createObject(name)->setTag("Fish");
    Object* sleeping = createObject("Sleeping");
    sleeping->setTag("Fish");
    sleeping->setActive(false);
    Object* school = createObject("School");
    createObject("Hidden", school)->setTag("Fish");
    // Only the parent is switched off; Hidden's own flag is left alone. A count that looked at
    // each object's own flag alone would give 4 instead of the expected 3.
    school->setActive(false);
}

// Runs `source` from the splash on a fresh in-memory store; returns the failure text, empty on success.
std::string runScript(const std::string& source, const std::string& name) {
    // Many runs share one test process, so state held outside the GameApp object is reset before
    // the next game is built.
    engine::resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    app::GameApp game(options);
    std::string error;
    // The order matters: the first scene is started only if init succeeded, and `error` then holds
    // the message of whichever step failed.
    if (!game.init(error) || !game.startFirstScene(error)) return "setup: " + error;
    constexpr engine::OperationRow<HoldCounter> kHoldCounter[] = {
        {"press", &HoldCounter::press},
        {"release", &HoldCounter::release},
    };
    // The type name given here and a row name together form the operation name, such as
    // "HoldCounter.press". Registration has to come before a script loads HoldTest, whose button
    // refers to these names.
    engine::OperationRegistry::add("HoldCounter", kHoldCounter);
    // Both test scenes are added in every run, whether or not the script loads them, so that "load
    // HoldTest" and "load TagTest" find them by name.
    game.engine().scenes().add("HoldTest", buildHoldScene);
    game.engine().scenes().add("TagTest", buildTagScene);
    auto script = app::PlayScript::parse(source, name, error);
    if (!script) return error;
    std::string failure;
    app::ScriptHooks hooks;
    // An empty result means success to the callers, so a run that fails without a message must
    // still return some text.
    if (!script->run(game.engine(), options.dt, hooks, failure)) return failure.empty() ? "failed" : failure;
    return {};
}

}  // namespace

// The iterator does not descend into subfolders and gives no fixed order, so a script cannot count
// on another having run first; each gets its own game anyway. A failing script does not stop the
// loop, and the trace names the file.
TEST(PlayScripts, EveryScriptInTheFolderPasses) {
    int ran = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scriptsDir())) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(runScript(source, entry.path().filename().string()), "");
        ++ran;
    }
    // Without this check, a folder holding no .txt files would pass with nothing tested.
    EXPECT_GT(ran, 0);
}

// Pins the whole failure text: script name, line number, the command, then the reason. The name is
// the "t" passed to runScript, so a failure in the second line starts with "t:2: ".
TEST(PlayScripts, FailuresNameTheLine) {
    struct Case {
        const char* source;
        const char* failure;
    };
    const Case cases[] = {
        {"frames 1\nexpect scene Nowhere\n", "t:2: expect scene Nowhere: the scene is Splash"},
        {"frames x\n", "t:1: frames x: frames takes a whole number from 0 to 10000000, not x"},
        // Counts beyond any real run used to wrap to zero frames, and the script passed.
        {"frames 1e30\n", "t:1: frames 1e30: frames takes a whole number from 0 to 10000000, not 1e30"},
        {"frames 10000001\n",
         "t:1: frames 10000001: frames takes a whole number from 0 to 10000000, not 10000001"},
        {"frames -1\n", "t:1: frames -1: frames takes a whole number from 0 to 10000000, not -1"},
        {"frames 2.5\n", "t:1: frames 2.5: frames takes a whole number from 0 to 10000000, not 2.5"},
        {"wait 1e30\n", "t:1: wait 1e30: wait takes seconds of game time from 0 to 86400, not 1e30"},
        {"wait inf\n", "t:1: wait inf: wait takes seconds of game time from 0 to 86400, not inf"},
        {"wait -2\n", "t:1: wait -2: wait takes seconds of game time from 0 to 86400, not -2"},
        {"# comment\n\nbogus 1\n", "t:3: bogus 1: unknown command bogus"},
        {"load Nowhere\n", "t:1: load Nowhere: there is no scene named Nowhere"},
        {"set pref TotalCoins int 12\nexpect pref TotalCoins 13\n",
         "t:2: expect pref TotalCoins 13: TotalCoins is 12"},
        {"set pref Vol float 0.25\nexpect pref Vol 0.5\n", "t:2: expect pref Vol 0.5: Vol is 0.25"},
        {"set pref A int 3000000000\n", "t:1: set pref A int 3000000000: not a 32-bit integer: 3000000000"},
        {"expect active /Nope\n", "t:1: expect active /Nope: no object at /Nope"},
        // The game's key table decides the kind, as in the prefs tool.
        {"set pref TotalCoins float 5\n",
         "t:1: set pref TotalCoins float 5: the game uses TotalCoins as int, not float"},
        {"set pref MusicVolume int 1\n",
         "t:1: set pref MusicVolume int 1: the game uses MusicVolume as float, not int"},
        {"frames 2\ntimescale 0\nwait 1\n", "t:3: wait 1: game time did not advance (time scale 0)"},
        {"call Nobody.nothing\n",
         "t:1: call Nobody.nothing: no operation named Nobody.nothing is registered"},
        {"at switch expect scene X\n", "t:1: at switch expect scene X: the scene never switched"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runScript(c.source, "t"), c.failure) << c.source;
}

// The byte-order mark is a literal of its own because a hex escape takes in every hex digit after
// it: written together, the f of "frames" would become part of the last escape.
TEST(PlayScripts, TextOfOtherEditorsAndStopSignals) {
    // A byte-order mark before the first command is skipped; a NUL byte names its line.
    EXPECT_EQ(runScript("\xEF\xBB\xBF"
                        "frames 1\nexpect scene Splash\n",
                        "t"),
              "");
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal. As a plain C string it would end at the
    // NUL, and the script would stop at "exp" without the byte under test.
    EXPECT_EQ(runScript("frames 1\nexp\0ect scene Splash\n"s, "t"),
              "t:2: the line holds a NUL byte (is this a text file?); a script is plain text");

    // A SIGTERM (or Ctrl-C) stops a long script at once instead of running it to its end.
    app::installInterruptHandler();
    // Raises the signal from inside the run, at the end of the third frame after it is added.
    // std::raise returns only once the handler has run, so the stop request is already in place
    // when that frame ends.
    struct SignalAfter : engine::EngineSystem {
        int frames = 0;
        void endOfFrame() override {
            if (++frames == 3) std::raise(SIGTERM);
        }
    };
    // The setup of runScript is repeated by hand because the extra system has to be added between
    // starting the game and running the script.
    engine::resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    app::GameApp game(options);
    std::string error;
    ASSERT_TRUE(game.init(error) && game.startFirstScene(error)) << error;
    SignalAfter signal;
    game.engine().addSystem(&signal);
    auto script = app::PlayScript::parse("frames 1\nwait 3600\nexpect scene Nowhere\n", "t", error);
    ASSERT_TRUE(script) << error;
    std::string failure;
    EXPECT_FALSE(script->run(game.engine(), options.dt, {}, failure));
    EXPECT_EQ(failure, "t:2: wait 3600: stopped by SIGTERM");
    // One frame comes from "frames 1" and two from the wait. A higher count would mean that the
    // wait went on after the signal.
    EXPECT_EQ(signal.frames, 3);
    // `signal` is declared after `game` and so is destroyed before it; the engine must let go of
    // the pointer first.
    game.engine().removeSystem(&signal);
    // Signal handlers belong to the whole process. Restoring the defaults lets Ctrl-C or SIGTERM
    // end the test program again during later tests.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    engine::resetProcessState();
}

// 0.1 has no exact binary form, and its float and double values differ, so the expected number has
// to be compared as a float to match. A key that was never set passes as 0 in both the whole and
// the decimal spelling.
TEST(PlayScripts, ValuesCompareAsTheirStoredKind) {
    EXPECT_EQ(
        runScript("set pref V float 0.1\nexpect pref V 0.1\nexpect pref Absent 0\nexpect pref Absent 0.0\n"
                  "set pref N int -7\nexpect pref N -7\n",
                  "t"),
        "");
}

TEST(PlayScripts, HoldAndReleaseGoThroughTheButton) {
    HoldCounter::presses = HoldCounter::releases = 0;
    // The five frames show that holding does not repeat the press, and the script ends with the
    // button still down, which must not count as a release.
    EXPECT_EQ(runScript("load HoldTest\nhold HoldCounter.press\nframes 5\n", "t"), "");
    EXPECT_EQ(HoldCounter::presses, 1);
    EXPECT_EQ(HoldCounter::releases, 0);
    HoldCounter::presses = HoldCounter::releases = 0;
    // Release takes the name of the press binding, the one the button was held by, not
    // "HoldCounter.release". That second operation is what the button itself then calls.
    EXPECT_EQ(runScript("load HoldTest\nhold HoldCounter.press\nrelease HoldCounter.press\n", "t"), "");
    EXPECT_EQ(HoldCounter::presses, 1);
    EXPECT_EQ(HoldCounter::releases, 1);
    // Loading the scene gives a button with this binding, but nothing holds it, so release has to
    // fail rather than do nothing.
    EXPECT_EQ(runScript("load HoldTest\nrelease HoldCounter.press\n", "t"),
              "t:2: release HoldCounter.press: no button bound to HoldCounter.press is held");
    EXPECT_EQ(runScript("load HoldTest\npress Nobody.nothing\n", "t"),
              "t:2: press Nobody.nothing: no button is bound to Nobody.nothing");
}

TEST(PlayScripts, TextAndTaggedChecks) {
    struct Case {
        const char* check;
        const char* failure;  // empty: the check passes
    };
    // The text must match as a whole, so "Level 3" alone fails. The count limits are strict: with
    // three active Fish, "above 2" and "below 4" pass while "above 3" and "below 3" fail.
    const Case cases[] = {
        {"expect text /Canvas/Label Level 3  of 10", ""},
        {"expect text /Canvas/Label   Level 3  of 10   ", ""},  // spacing around the text is not part of it
        {"expect text /Canvas/Label Level 3 of 10", "the text is \"Level 3  of 10\""},
        {"expect text /Canvas/Label Level 3", "the text is \"Level 3  of 10\""},
        {"expect text /Canvas/Nope Level", "no object at /Canvas/Nope"},
        {"expect text /Canvas/Plain Level", "/Canvas/Plain has no text"},
        {"expect text /Canvas/Label", "malformed line; expected: expect text PATH TEXT"},
        {"expect tagged Fish 3", ""},
        {"expect tagged Fish 5", "3 active objects carry the tag Fish"},
        {"expect tagged Nobody 0", ""},
        {"expect tagged Nobody 1", "0 active objects carry the tag Nobody"},
        {"expect above tagged Fish 2", ""},
        {"expect above tagged Fish 3", "3 active objects carry the tag Fish"},
        {"expect below tagged Fish 4", ""},
        {"expect below tagged Fish 3", "3 active objects carry the tag Fish"},
        {"expect tagged Fish three", "a count is a whole number >= 0, not three"},
        {"expect tagged Fish -1", "a count is a whole number >= 0, not -1"},
        {"expect below tagged Fish", "malformed line; expected: expect below|above tagged TAG N"},
        {"expect below tag Fish 3",
         "malformed line; expected: expect below|above fill|value PATH VALUE or expect below|above tagged "
         "TAG N"},
    };
    for (const Case& c : cases) {
        std::string source = std::string("load TagTest\n") + c.check + "\n";
        // A failure names the line and the command as written (single-spaced) before the reason.
        std::string expected;
        if (*c.failure) {
            std::istringstream words(c.check);
            std::string word, command;
            // Splitting on whitespace and joining with one space turns "Level 3  of 10" into
            // "Level 3 of 10" in the echoed command, while the reason still quotes the object's
            // text with both spaces.
            while (words >> word)
                command += (command.empty() ? "" : " ") + word;
            expected = "t:2: " + command + ": " + c.failure;
        }
        EXPECT_EQ(runScript(source, "t"), expected) << c.check;
    }
    // Deferred to the switch they see the scene being left; a misspelt check fails at its own line.
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish 3\nload HoldTest\n", "t"), "");
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish 4\nload HoldTest\n", "t"),
              "t:2: at switch expect tagged Fish 4: 3 active objects carry the tag Fish");
    // This script never switches scene after the check, so getting the malformed-line message
    // instead of "the scene never switched" shows that the check is examined before any switch.
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish\n", "t"),
              "t:2: at switch expect tagged Fish: malformed line; expected: expect tagged TAG N");
    EXPECT_EQ(runScript("load TagTest\nat switch expect bogus 1\n", "t"),
              "t:2: at switch expect bogus 1: unknown expectation bogus");
}

// The README's table of play-script commands is the command table printed (PlayScript::markdownTable),
// so the two cannot drift: a new or changed command fails here until the README is updated.
TEST(PlayScripts, ReadmeListsExactlyTheCommandTable) {
    std::ifstream in(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::string line, table;
    bool inSection = false, inTable = false;
    while (std::getline(in, line)) {
        // Only a second-level heading opens or closes the section. A "### " heading does not match
        // the prefix, since its third character is not a space, so subsections still belong to it.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Play scripts";
        if (!inSection) continue;
        if (line == "| command | meaning |") inTable = true;
        // The first line that does not start with a bar ends the table, and reading stops there,
        // so a later table in the same section is not compared.
        if (inTable && line.rfind('|', 0) != 0) break;
        // getline drops the line end, so it is put back to match the printed table. If the section
        // or the header row is absent, `table` stays empty and the comparison below reports it.
        if (inTable) table += line + "\n";
    }
    EXPECT_EQ(table, app::PlayScript::markdownTable())
        << "update the table under \"Play scripts\" in README.md to:\n"
        << app::PlayScript::markdownTable();
}
