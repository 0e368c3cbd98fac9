// Runs every play script in app/tests/scripts against the real game on a fresh store, and checks
// that broken scripts fail naming their line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/headless_loop.h"
#include "app/play_script.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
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

// Objects to show and components to check: a crocodile placed and turned, one turned the other way
// a hair off zero, an inactive one, a disabled canvas and an on-screen touch button.
void buildShowScene() {
    using namespace engine;
    Object* croc = createObject("Croc");
    croc->transform().setPosition({12.5f, -0.0001f, -3.25f});
    croc->transform().setEulerAngles({0.f, 90.f, 0.f});
    Object* back = createObject("Back");
    back->transform().setPosition({1.f / 3.f, 2.f, 1000.f});
    back->transform().setEulerAngles({0.f, -90.f, 0.f});
    createObject("Asleep", croc)->setActive(false);
    Object* canvas = createObject("Canvas");
    canvas->add<Canvas>();
    Object* off = createObject("Off");
    off->add<Canvas>().setEnabled(false);
    Object* touch = createObject("Touch", canvas);
    touch->add<UiRect>();
    touch->add<TouchButton>();
}

// Panels that cover each other or not: a panel with a child of its own, a later sibling over it, a
// clear one beside it, a fully transparent image over it, a label whose box reaches over the panel
// but whose short text does not, and an overlay canvas above everything on the right.
void buildCoverScene() {
    using namespace engine;
    Object* canvas = createObject("Canvas");
    canvas->add<Canvas>();
    auto panel = [](const char* name, Object* parent, Vec2 position, Vec2 size, float alpha) {
        Object* o = createObject(name, parent);
        o->add<UiRect>().pin({0.f, 1.f}, position, size, {0.f, 1.f});
        o->add<Image>().color = {1.f, 1.f, 1.f, alpha};
        return o;
    };
    Object* a = panel("A", canvas, {100.f, -100.f}, {200.f, 100.f}, 1.f);
    panel("Inner", a, {10.f, -10.f}, {50.f, 50.f}, 1.f);
    panel("Clear", canvas, {400.f, -100.f}, {100.f, 100.f}, 1.f);
    panel("Ghost", canvas, {120.f, -120.f}, {50.f, 50.f}, 0.f);
    Object* note = createObject("Note", canvas);
    note->add<UiRect>().pin({0.f, 1.f}, {300.f, -360.f}, {400.f, 40.f}, {0.f, 1.f});
    note->add<Text>().text = "ok";
    panel("B", canvas, {250.f, -150.f}, {100.f, 100.f}, 1.f);
    panel("Under", canvas, {360.f, -340.f}, {300.f, 80.f}, 1.f);
    Object* top = createObject("Top");
    top->add<Canvas>().sortOrder = 5;
    panel("Band", top, {1000.f, 0.f}, {280.f, 720.f}, 0.5f);
    panel("Empty", canvas, {600.f, -100.f}, {0.f, 0.f}, 1.f);
    panel("Right", canvas, {1100.f, -300.f}, {100.f, 100.f}, 1.f);
    // A banner in the top-left corner, once it has loaded.
    panel("Corner", canvas, {0.f, 0.f}, {100.f, 40.f}, 1.f);
    ads::BannerView banner("unit-7", ads::AdSize::standard(), ads::AdPosition::TopLeft);
    banner.loadAd({});
}

struct ScriptRun {
    std::string failure;  // empty: the script passed
    std::vector<std::string> printed;
    int quitLine = 0;
    int linesNotRun = 0;
};

// Runs `source` from the splash on a fresh in-memory store and a screen of the given size, keeping
// what it printed.
ScriptRun runScriptFully(const std::string& source, const std::string& name, int width = 1280,
                         int height = 720) {
    ScriptRun result;
    engine::resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    options.width = width;
    options.height = height;
    app::GameApp game(options);
    std::string error;
    if (!game.init(error) || !game.startFirstScene(error)) {
        result.failure = "setup: " + error;
        return result;
    }
    constexpr engine::OperationRow<HoldCounter> kHoldCounter[] = {
        {"press", &HoldCounter::press},
        {"release", &HoldCounter::release},
    };
    engine::OperationRegistry::add("HoldCounter", kHoldCounter);
    game.engine().scenes().add("HoldTest", buildHoldScene);
    game.engine().scenes().add("TagTest", buildTagScene);
    game.engine().scenes().add("ShowTest", buildShowScene);
    game.engine().scenes().add("CoverTest", buildCoverScene);
    auto script = app::PlayScript::parse(source, name, error);
    if (!script) {
        result.failure = error;
        return result;
    }
    app::ScriptHooks hooks;
    hooks.print = [&result](const std::string& line) { result.printed.push_back(line); };
    std::string failure;
    if (!script->run(game.engine(), options.dt, hooks, failure))
        result.failure = failure.empty() ? "failed" : failure;
    result.quitLine = script->quitLine();
    result.linesNotRun = script->linesNotRun();
    return result;
}

// Runs `source` from the splash on a fresh in-memory store; returns the failure text, empty on success.
std::string runScript(const std::string& source, const std::string& name) {
    return runScriptFully(source, name).failure;
}

// One check run on a test scene, and how it fails (empty: it passes).
struct CheckCase {
    const char* check;
    const char* failure;
};

// Runs each check alone, as line 2 of a script that loads `scene`.
void expectChecks(const std::string& scene, const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        std::string source = "load " + scene + "\n" + c.check + "\n";
        // A failure names the line and the command as written (single-spaced) before the reason.
        std::string expected;
        if (*c.failure) {
            std::istringstream words(c.check);
            std::string word, command;
            while (words >> word)
                command += (command.empty() ? "" : " ") + word;
            expected = "t:2: " + command + ": " + c.failure;
        }
        EXPECT_EQ(runScript(source, "t"), expected) << c.check;
    }
}

// Runs the game binary in `dir` with `arguments` (or, with `game` false, the command line as given);
// returns its exit status and what it wrote.
int runGame(const std::filesystem::path& dir, const std::string& arguments, std::string& output,
            bool game = true) {
    const std::string command = "cd '" + dir.string() + "' && " + (game ? "'" SNAPMIRE_EXECUTABLE "' " : "") +
                                arguments + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The scripts under layout/ check what covers what on the screens a player sees; they run on a 4:3,
// a 16:9 and a phone's 19.5:9 screen.
TEST(PlayScripts, LayoutScriptsPassOnEveryScreenShape) {
    int ran = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scriptsDir() / "layout")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto [w, h] : {std::pair{960, 720}, std::pair{1280, 720}, std::pair{1560, 720}}) {
            SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(w) + "x" +
                         std::to_string(h));
            EXPECT_EQ(runScriptFully(source, entry.path().filename().string(), w, h).failure, "");
        }
        ++ran;
    }
    EXPECT_GT(ran, 0);
}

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
        {"pad z down\n", "t:1: pad z down: there is no gamepad button named z"},
        {"pad a sideways\n", "t:1: pad a sideways: a gamepad button goes down or up, not sideways"},
        {"pad axis leftz 0.5\n", "t:1: pad axis leftz 0.5: there is no gamepad axis named leftz"},
        {"pad axis leftx 2\n", "t:1: pad axis leftx 2: a gamepad axis value lies in -1..1, not 2"},
        {"pad axis leftx\n", "t:1: pad axis leftx: malformed line; expected: pad axis NAME VALUE"},
        // The gamepad's sticks reach the virtual axes as a controller's do (its y is down).
        {"pad axis leftx 1\npad axis lefty -1\nexpect axis Vertical 1\nexpect axis Horizontal 0\n",
         "t:4: expect axis Horizontal 0: Horizontal is 1"},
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
    expectChecks(
        "TagTest",
        {
            {"expect text /Canvas/Label Level 3  of 10", ""},
            {"expect text /Canvas/Label   Level 3  of 10   ",
             ""},  // spacing around the text is not part of it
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
             "malformed line; expected: expect below|above fill|value PATH VALUE or expect below|above "
             "tagged "
             "TAG N"},
        });
    // Deferred to the switch they see the scene being left; a misspelt check fails at its own line.
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish 3\nload HoldTest\n", "t"), "");
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish 4\nload HoldTest\n", "t"),
              "t:2: at switch expect tagged Fish 4: 3 active objects carry the tag Fish");
    EXPECT_EQ(runScript("load TagTest\nat switch expect tagged Fish\n", "t"),
              "t:2: at switch expect tagged Fish: malformed line; expected: expect tagged TAG N");
    EXPECT_EQ(runScript("load TagTest\nat switch expect bogus 1\n", "t"),
              "t:2: at switch expect bogus 1: unknown expectation bogus");
}

TEST(PlayScripts, UncoveredNamesWhatIsDrawnOverAnElement) {
    expectChecks("CoverTest",
                 {
                     {"expect uncovered /Canvas/Clear", ""},
                     // Its own child and a transparent image do not count; a later sibling does.
                     {"expect uncovered /Canvas/A", "/Canvas/A is covered by /Canvas/B"},
                     {"expect uncovered /Canvas/A/Inner", ""},
                     // A text covers by its ink, not its box: "ok" lies left of the panel after it.
                     {"expect uncovered /Canvas/Note", ""},
                     {"expect uncovered /Canvas/Under", ""},
                     // A canvas of a higher order covers whatever it overlaps.
                     {"expect uncovered /Canvas/Right", "/Canvas/Right is covered by /Top/Band"},
                     {"expect uncovered /Canvas/Empty", "/Canvas/Empty draws nothing on the screen"},
                     {"expect uncovered /Nowhere", "no object at /Nowhere"},
                 });
    // Banners are drawn over every canvas, once loaded.
    EXPECT_EQ(runScript("load CoverTest\nexpect uncovered /Canvas/Corner\nwait 1.5\n"
                        "expect uncovered /Canvas/Corner\n",
                        "t"),
              "t:4: expect uncovered /Canvas/Corner: /Canvas/Corner is covered by the top-left banner "
              "(Test ad: unit-7)");
}

TEST(PlayScripts, ShowPrintsWhereAnObjectIsInAFixedFormat) {
    ScriptRun run = runScriptFully("load ShowTest\nshow /Croc\nshow /Back\nshow /Croc/Asleep\n", "t");
    EXPECT_EQ(run.failure, "");
    const std::vector<std::string> expected = {
        "show /Croc active 12.500 0.000 -3.250 90.000",  // a hair below zero prints as 0.000
        "show /Back active 0.333 2.000 1000.000 270.000",
        "show /Croc/Asleep inactive",
    };
    EXPECT_EQ(run.printed, expected);
    EXPECT_EQ(runScript("load ShowTest\nshow /Nope\n", "t"), "t:2: show /Nope: no object at /Nope");
    EXPECT_EQ(runScript("load ShowTest\nshow\n", "t"), "t:2: show: malformed line; expected: show PATH");
}

TEST(PlayScripts, ComponentChecksFindTheTypeByItsClassName) {
    expectChecks(
        "ShowTest",
        {
            {"expect enabled /Canvas Canvas", ""},
            {"expect disabled /Off Canvas", ""},
            {"expect enabled /Off Canvas", "the Canvas of /Off is disabled"},
            {"expect disabled /Canvas Canvas", "the Canvas of /Canvas is enabled"},
            // A name finds the classes built on it too.
            {"expect enabled /Canvas/Touch TouchButton", ""},
            {"expect enabled /Canvas/Touch Button", ""},
            {"expect enabled /Croc Canvas", "/Croc has no Canvas"},
            {"expect enabled /Croc Camera", "/Croc has no Camera"},  // known though no camera is in the scene
            {"expect enabled /Croc Camra", "no component type is called Camra (looking for it on /Croc)"},
            {"expect enabled /Nope Canvas", "no object at /Nope"},
            {"expect enabled /Canvas", "malformed line; expected: expect enabled|disabled PATH COMPONENT"},
        });
    // The game's own components, in the real main menu.
    EXPECT_EQ(runScript("load PlayScreen1\nexpect enabled /StartCanvas Canvas\nexpect disabled /QuitCanvas "
                        "Canvas\npress PlayScreen.quite\nexpect enabled /QuitCanvas Canvas\n",
                        "t"),
              "");
}

TEST(PlayScripts, AQuitEndsTheRunAsAWindowRunEnds) {
    // The quit dialog's yes: the run ends after that line, passed; the lines after it are not run.
    const std::string quit =
        "load PlayScreen1\npress PlayScreen.quite\npress PlayScreen.YesBtn\nexpect scene Nowhere\nframes "
        "10\n";
    ScriptRun run = runScriptFully(quit, "t");
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.quitLine, 3);
    EXPECT_EQ(run.linesNotRun, 2);
    // Its no goes on playing.
    run = runScriptFully(
        "load PlayScreen1\npress PlayScreen.quite\npress PlayScreen.NoBtn\nexpect scene Nowhere\n", "t");
    EXPECT_EQ(run.failure, "t:4: expect scene Nowhere: the scene is PlayScreen1");
    EXPECT_EQ(run.quitLine, 0);

    // The game binary exits as a window does on a quit (0) and says where the script ended; the run
    // records and replays to the same end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_script_quit_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "quit.txt") << quit;
    std::string output;
    EXPECT_EQ(runGame(dir, "--headless --fresh --script quit.txt --record quit.rec", output), 0) << output;
    EXPECT_NE(output.find("quit.txt:3: the game quit; the script ends here (2 later lines not run)"),
              std::string::npos)
        << output;
    EXPECT_EQ(runGame(dir, "--replay quit.rec", output), 0) << output;
    std::filesystem::remove_all(dir);
}

// Content that cannot be read fails the run with its message, in every way a run starts: the content
// folder itself, a level's data (--scene and a script's load), the menu's data reached from the splash.
TEST(PlayScripts, ContentThatCannotBeReadFailsTheRunWithItsMessage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "snapmire_broken_content";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path data = dir / "data";
    std::filesystem::copy(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data", data,
                          std::filesystem::copy_options::recursive);
    auto breakFile = [&](const char* file, const std::string& from, const std::string& to) {
        std::ifstream in(data / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, from.size(), to);
        std::ofstream(data / file) << text;
    };
    // A number beyond a double's range: the file does not parse.
    breakFile("land_level.json", "\"cellSize\": 4", "\"cellSize\": 1e400");
    std::ofstream(dir / "load.txt") << "set pref env int 1\nset pref LevelNumber int 3\nload Game4\n"
                                       "expect scene Game4\n";
    const std::string land = "land_level.json: (file): not valid JSON";
    struct Case {
        std::string environment;
        std::string arguments;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"SNAPMIRE_CONTENT_DIR=/nonexistent/snapmire", "--headless --fresh --seconds 1", 2,
         "snapmire: the content folder /nonexistent/snapmire (SNAPMIRE_CONTENT_DIR) is missing or not a "
         "folder"},
        {"SNAPMIRE_CONTENT_DIR=data", "--headless --fresh --scene Game4 --seconds 1", 2,
         "snapmire: scene Game4: This level could not be loaded: "},
        {"SNAPMIRE_CONTENT_DIR=data", "--headless --fresh --scene Game4 --seconds 1", 2, land},
        {"SNAPMIRE_CONTENT_DIR=data", "--headless --fresh --script load.txt", 1,
         "load.txt:3: load Game4: Beach level 3 could not be loaded: "},
        {"SNAPMIRE_CONTENT_DIR=data", "--headless --fresh --script load.txt", 1, land},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(runGame(dir, c.environment + " '" SNAPMIRE_EXECUTABLE "' " + c.arguments, output, false),
                  c.status)
            << c.arguments << ": " << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.arguments << ": " << output;
    }
    // The menu's data, reached from the splash.
    breakFile("menu.json", "\"env\": 1,", "\"env\": \"one\",");
    std::string output;
    EXPECT_EQ(
        runGame(dir, "SNAPMIRE_CONTENT_DIR=data '" SNAPMIRE_EXECUTABLE "' --headless --fresh --seconds 8",
                output, false),
        2)
        << output;
    EXPECT_NE(output.find("snapmire: scene PlayScreen1: The menu could not be loaded: "), std::string::npos)
        << output;
    EXPECT_NE(output.find("menu.json"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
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
