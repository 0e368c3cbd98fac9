// Every operation the game refers to by name resolves in the operation registry: the button
// bindings and animation events of every scene of the build list (each level of each environment
// for the level scenes), the delayed calls in the game's sources, the operations named in the
// content data and the calls of the play scripts. A misspelt name fails here, naming where it is,
// instead of as a log line when a player presses the button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tests/headless_game.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/state/environments.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Operation;
using engine::OperationRegistry;

fs::path sourceDir() {
    return fs::path(SNAPMIRE_SOURCE_DIR);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects every name that does not resolve, one line each: where it is, what names it, the name
// and the problem.
class BindingAudit {
  public:
    std::vector<std::string> findings;
    int checked = 0;  // names looked at, so a test can tell that the walk saw something

    // Every object of the running scene and of the objects kept across loads, inactive ones too.
    void scene(engine::World& world, const std::string& label) {
        for (auto slot : {engine::World::kRunning, engine::World::kPersistent})
            for (Object* root : world.roots(slot))
                object(*root, label);
    }

    // The delayed calls (invoke, invokeRepeating, cancelInvoke, isInvoking) with a literal name in
    // one source file, each resolved against the component type it is called on: the type of a
    // static receiver (`GamePoint::game->invoke(...)`), of a local pointer or reference declared in
    // the same function (`if (Loading* l = ...) l->invoke(...)`), else the class of the enclosing
    // member function or class body.
    void source(const std::string& text, const std::string& file) {
        static const std::regex call(
            R"((?:\b(\w+)::\w+(?:\.get\(\))?\s*->\s*|\b(\w+)\s*(?:->|\.)\s*)?\b(invoke|invokeRepeating|cancelInvoke|isInvoking)\s*\(\s*"([^"]*)\")");
        static const std::regex memberDefinition(R"(^[A-Za-z_][\w:<>,*&\s]*?\b(\w+)::~?\w+\s*\([^;]*$)");
        static const std::regex freeDefinition(R"(^[A-Za-z_][\w:<>,*&\s]*\b\w+\s*\([^;]*\{\s*$)");
        static const std::regex classHead(R"(^(?:class|struct)\s+(\w+)\b[^;]*$)");
        static const std::regex local(R"(\b(\w+)\s*[*&]\s*(\w+)\s*=)");
        std::istringstream in(text);
        std::string line;
        std::string enclosing;
        std::map<std::string, std::string> locals;  // name -> type, in the current function
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, classHead)) {
                enclosing = m[1];
                locals.clear();
            } else if (std::regex_search(line, m, memberDefinition)) {
                enclosing = m[1];
                locals.clear();
            } else if (std::regex_search(line, m, freeDefinition) && line.rfind("namespace", 0) != 0) {
                enclosing.clear();
                locals.clear();
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), local);
                 it != std::sregex_iterator(); ++it)
                locals[(*it)[2]] = (*it)[1];
            for (auto it = std::sregex_iterator(line.begin(), line.end(), call); it != std::sregex_iterator();
                 ++it) {
                const std::smatch& c = *it;
                const std::string where = file + ":" + std::to_string(number);
                const std::string what = c[3].str() + " \"" + c[4].str() + "\"";
                std::string type = enclosing;
                if (c[1].matched) {
                    type = c[1];
                } else if (c[2].matched && c[2] != "this") {
                    auto found = locals.find(c[2]);
                    type = found == locals.end() ? "" : found->second;
                }
                ++checked;
                if (type.empty())
                    findings.push_back(where + ": " + what +
                                       ": cannot tell which component type it is called on");
                else if (!OperationRegistry::find(type + "." + c[4].str()))
                    findings.push_back(where + ": " + what + ": " + type + "." + c[4].str() +
                                       " is not a registered operation");
            }
        }
    }

    // Every "operation" field anywhere in a content data file.
    void data(const nlohmann::json& j, const std::string& file, const std::string& field = "") {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                std::string at = field.empty() ? it.key() : field + "." + it.key();
                if (it.key() == "operation" && it->is_string())
                    name(file + ": " + at, "operation", it->get<std::string>());
                else
                    data(*it, file, at);
            }
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i)
                data(j[i], file, field + "[" + std::to_string(i) + "]");
        }
    }

    // The `call Type.operation` lines of a play script.
    void script(const std::string& text, const std::string& file) {
        static const std::regex callLine(R"(^\s*call\s+(\S+))");
        std::istringstream in(text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, callLine)) name(file + ":" + std::to_string(number), "call", m[1]);
        }
    }

  private:
    const Operation* name(const std::string& where, const std::string& kind, const std::string& fullName) {
        ++checked;
        const Operation* op = OperationRegistry::find(fullName);
        if (!op)
            findings.push_back(where + ": " + kind + " \"" + fullName + "\" is not a registered operation");
        return op;
    }

    // A bound or animated object must also carry the component the operation runs on.
    void onObject(const std::string& where, const std::string& kind, const std::string& fullName,
                  const Object* target) {
        const Operation* op = name(where, kind, fullName);
        if (!op || !target) return;
        for (const auto& c : target->components())
            if (op->matches(*c)) return;
        findings.push_back(where + ": " + kind + " \"" + fullName + "\": " + target->path() + " has no " +
                           op->type);
    }

    void bindings(const std::vector<engine::UiBinding>& list, const std::string& where, const char* kind) {
        for (const engine::UiBinding& b : list)
            onObject(where, kind, b.operation, b.target.get());
    }

    void clipEvents(const engine::TransformClip& clip, const Object& o, const std::string& where) {
        for (const engine::ClipEvent& e : clip.events)
            onObject(where + " clip \"" + clip.name + "\"", "event", e.operation, &o);
    }

    void object(Object& o, const std::string& label) {
        const std::string where = label + o.path();
        for (const auto& c : o.components()) {
            if (auto* b = dynamic_cast<engine::Button*>(c.get())) {
                bindings(b->onClick, where, "click");
                bindings(b->onPress, where, "press");
                bindings(b->onRelease, where, "release");
            }
            if (auto* a = dynamic_cast<engine::Animator*>(c.get()); a && a->controller()) {
                const engine::AnimatorController& ctl = *a->controller();
                for (const engine::AnimatorLayer& layer : ctl.layers)
                    for (const engine::AnimatorState& state : layer.states)
                        for (const engine::StateEvent& e : state.events)
                            onObject(where + " state \"" + state.name + "\"", "event", e.operation, &o);
                for (const engine::TransformClip& clip : ctl.clips)
                    clipEvents(clip, o, where);
            }
            if (auto* p = dynamic_cast<engine::ClipPlayer*>(c.get()))
                for (const engine::ClipPlayer::Clip& clip : p->clips)
                    if (clip.motion) clipEvents(*clip.motion, o, where);
        }
        for (Object* child : o.children())
            object(*child, label);
    }
};

bool sourceFile(const fs::path& p) {
    const std::string s = p.generic_string();
    return (p.extension() == ".cpp" || p.extension() == ".h") && s.find("/tests/") == std::string::npos &&
           s.find("/bench/") == std::string::npos;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

class BindingAuditTest : public HeadlessGame {
  protected:
    // Builds `scene` as the game would and gives it its first frame, so objects its components
    // make or switch on at start are walked too.
    void build(const std::string& scene) {
        engine::Log::clear();
        startScene(scene);
    }
    engine::World& world() { return game_->engine().world(); }
    // A name that failed while the scene ran (a button, an event or a delayed call) is logged.
    static bool loggedUnknownOperation() {
        return engine::Log::contains("no operation \"") ||
               engine::Log::contains("not a registered operation");
    }
};

}  // namespace

TEST_F(BindingAuditTest, EveryNameTheGameUsesResolves) {
    BindingAudit audit;

    engine::SceneManager& scenes = game_->engine().scenes();
    ASSERT_GT(scenes.count(), 0);
    int builds = 0;
    for (int i = 0; i < scenes.count(); ++i) {
        const std::string scene = scenes.nameAt(i);
        bool levelScene = false;
        for (const game::state::Environment& env : game::state::environments()) {
            if (scene != env.levelScene) continue;
            levelScene = true;
            for (int level = 1; level <= env.levelCount(); ++level) {
                engine::Prefs::setInt("env", env.env);
                engine::Prefs::setInt(env.currentLevelKey, level);
                build(scene);
                ++builds;
                audit.scene(world(),
                            scene + " " + std::string(env.name) + " " + std::to_string(level) + ": ");
                EXPECT_FALSE(loggedUnknownOperation())
                    << scene << " " << env.name << " " << level << " logged:\n"
                    << join(engine::Log::history());
            }
        }
        if (levelScene) continue;
        build(scene);
        ++builds;
        audit.scene(world(), scene + ": ");
        EXPECT_FALSE(loggedUnknownOperation()) << scene << " logged:\n" << join(engine::Log::history());
    }
    EXPECT_EQ(builds, 5 + 45);  // Splash, PlayScreen1, Loading, GAME5, the creature sheet and the 45 levels
    const int inScenes = audit.checked;
    EXPECT_GT(inScenes, 0);

    for (const char* dir : {"game", "content"})
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / dir))
            if (entry.is_regular_file() && sourceFile(entry.path()))
                audit.source(readFile(entry.path()),
                             fs::relative(entry.path(), sourceDir()).generic_string());
    EXPECT_GT(audit.checked, inScenes) << "no delayed calls found in the game's sources";

    for (const auto& entry : fs::directory_iterator(sourceDir() / "content/data"))
        if (entry.path().extension() == ".json")
            audit.data(nlohmann::json::parse(readFile(entry.path())), entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(sourceDir() / "app/tests/scripts"))
        audit.script(readFile(entry.path()), entry.path().filename().string());

    EXPECT_TRUE(audit.findings.empty()) << join(audit.findings);
}

// The audit itself catches each kind of misspelling and names where it is; the correctly spelt
// names beside them are not reported.
TEST_F(BindingAuditTest, MisspeltNamesAreEachReportedWithWhereTheyAre) {
    game_->engine().scenes().add("Typos", [] {
        using namespace engine;
        Object* director = createObject("Director");
        Object* speaker = createObject("Speaker");
        speaker->add<AudioSource>();
        Object* canvas = createObject("Canvas");
        Button& start = createObject("Start", canvas)->add<Button>();
        start.addClick(*director, "manage.instremov");
        start.addClick(*speaker, "AudioSource.play");
        start.addRelease(*director, "AudioSource.stop");

        auto controller = std::make_shared<AnimatorController>("Croc");
        controller->addState("swim", 1.f, true).events.push_back({0.5f, "crocanicontrol.deth"});
        controller->finalize("typos");
        Object* croc = createObject("Croc");
        croc->add<Animator>(controller);

        auto bob = std::make_shared<TransformClip>();
        bob->name = "bob";
        bob->addPosition(0.f, {0.f, 0.f, 0.f});
        bob->addPosition(1.f, {0.f, 1.f, 0.f});
        bob->addEvent(1.f, "ClipPlayer.stp");
        bob->addEvent(1.f, "ClipPlayer.stop");
        createObject("Buoy")->add<ClipPlayer>().addClip("bob", bob);
    });
    build("Typos");

    BindingAudit audit;
    audit.scene(world(), "Typos: ");
    audit.source(
        "void GamePoint::EndCan() {\n"
        "    invoke(\"NewSceneFaild\", 1.f);\n"
        "    invoke(\"NewSceneFailed\", 1.f);\n"
        "}\n"
        "void manage::stop() {\n"
        "    if (GamePoint* g = GamePoint::game.get()) g->cancelInvoke(\"suce\");\n"
        "    GamePoint::game->invoke(\"EndCanWn\", 2.f);\n"
        "    invoke(\"stop\", 1.f);\n"
        "}\n"
        "void helper(Component& c) {\n"
        "    c.invoke(\"stop\", 1.f);\n"
        "}\n",
        "snippet.cpp");
    audit.data(nlohmann::json::parse(R"({"states": [{"events": [{"operation": "GamePoint.EndCanWn"},
                                                                {"operation": "GamePoint.EndCanWin"}]}]})"),
               "rig.json");
    audit.script("call thirdpe.HealthDamag\ncall thirdpe.HealthDamage\n", "typo.txt");

    const std::vector<std::string> expected = {
        "Typos: /Canvas/Start: click \"manage.instremov\" is not a registered operation",
        "Typos: /Canvas/Start: release \"AudioSource.stop\": /Director has no AudioSource",
        "Typos: /Croc state \"swim\": event \"crocanicontrol.deth\" is not a registered operation",
        "Typos: /Buoy clip \"bob\": event \"ClipPlayer.stp\" is not a registered operation",
        "snippet.cpp:2: invoke \"NewSceneFaild\": GamePoint.NewSceneFaild is not a registered operation",
        "snippet.cpp:7: invoke \"EndCanWn\": GamePoint.EndCanWn is not a registered operation",
        "snippet.cpp:11: invoke \"stop\": cannot tell which component type it is called on",
        "rig.json: states[0].events[0].operation: operation \"GamePoint.EndCanWn\" is not a registered "
        "operation",
        "typo.txt:1: call \"thirdpe.HealthDamag\" is not a registered operation",
    };
    EXPECT_EQ(audit.findings, expected) << join(audit.findings);
}
