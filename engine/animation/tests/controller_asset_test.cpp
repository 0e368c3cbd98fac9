/*
 * Exercises the path from JSON text, a file or code-built states to a usable AnimatorController.
 * Good data is loaded and then played through an Animator frame by frame, which shows that the
 * parsed states, clip and conditions work together. Bad data must raise AnimationAssetError, whose
 * file, field path and problem are compared with what an asset's author needs to find the mistake.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/animation_asset_error.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

// A store camera: idle "New State", bool "left" starts the move, which returns when it ends.
const char* kStoreCamera = R"({
  "name": "StoreCamera",
  "parameters": [ {"name": "left", "type": "bool"}, {"name": "Blend", "type": "float", "default": 0.25} ],
  "clips": [ {"name": "move",
              "position": [ {"time": 0, "value": [0, 1, -5]}, {"time": 1.5, "value": [3, 1, -5]} ],
              "rotation": [ {"time": 0, "euler": [0, 0, 0]}, {"time": 1.5, "euler": [0, 30, 0]} ] } ],
  "layers": [ {
    "name": "Base", "default": "New State",
    "states": [
      {"name": "New State",
       "transitions": [ {"to": "maincameraani", "conditions": [ {"parameter": "left", "mode": "true"} ]} ]},
      {"name": "maincameraani", "clip": "move",
       "transitions": [ {"to": "New State", "exitTime": 1} ]} ] } ]
})";

TEST(ControllerAssetTest, LoadsAndPlaysAStoreCameraMove) {
    auto c = AnimatorController::fromText(kStoreCamera, "store_camera.json");
    // ASSERT rather than EXPECT, because the next line indexes into the layers.
    ASSERT_EQ(c->layers.size(), 1u);
    // The JSON gives the state no length; the clip's last keys are at 1.5 s.
    EXPECT_FLOAT_EQ(c->layers[0].states[1].length, 1.5f);  // taken from its clip

    Engine engine;
    Object& cam = engine.world().create("Main Camera");
    auto& anim = cam.add<Animator>(c);
    // The parameter's default can be read before any frame has run.
    EXPECT_FLOAT_EQ(anim.getFloat("Blend"), 0.25f);
    // With "left" still false the only way out of "New State" is closed, so this frame must leave
    // the animator there.
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(anim.isInState("New State"));
    // The condition is looked at when a frame runs, so the state changes with the next
    // engine.frame and not inside setBool.
    anim.setBool("left", true);
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(anim.isInState("maincameraani"));
    // Left true, the flag would meet the condition again as soon as the animator returned to "New
    // State", and the move would start over.
    anim.setBool("left", false);  // what the store does once the move has begun
    // The move needs 1.5 s, which is 90 frames at 60 per second; 95 frames leave a small margin to
    // take the exit transition too.
    for (int i = 0; i < 95; ++i)
        engine.frame(1.f / 60.f);
    EXPECT_TRUE(anim.isInState("New State"));
    // "New State" has no clip, so the camera keeps the pose of the last keys, x = 3 and a turn of
    // 30 degrees about y, after the move is over.
    EXPECT_NEAR(cam.transform().localPosition().x, 3.f, 1e-4f);
    EXPECT_NEAR(cam.transform().localEulerAngles().y, 30.f, 0.01f);
}

TEST(ControllerAssetTest, MalformedAssetsNameTheFieldAndTheProblem) {
    // One rejected document, with the exact field path expected and a fragment of the message, so
    // the rest of the wording can change freely.
    struct Case {
        const char* json;
        const char* field;
        const char* problem;  // a part of the message
    };
    // Indices in a path count from zero, so layers[0].states[1].name is the second state of the
    // first layer. For duplicates and keys out of order the later entry is blamed: with times 2
    // then 1, the path ends in position[1].time. An absent required field is still named, as the
    // threshold case shows. Text that does not parse, or whose root is no object, has no field to
    // name and uses a word in parentheses instead.
    const Case cases[] = {
        {R"({"layers": []})", "layers", "at least one layer"},
        {R"({"layers": [ {"states": [ {"name": "a", "lenght": 1} ]} ]})", "layers[0].states[0].lenght",
         "unknown field"},
        {R"({"layers": [ {"states": [ {"name": "a"}, {"name": "a"} ]} ]})", "layers[0].states[1].name",
         "declared twice"},
        {R"({"layers": [ {"states": [ {"name": "a", "transitions": [ {"to": "b", "exitTime": 1} ]} ]} ]})",
         "layers[0].states[0].transitions[0].to", "no state \"b\""},
        {R"({"layers": [ {"states": [ {"name": "a", "transitions": [ {"to": "a"} ]} ]} ]})",
         "layers[0].states[0].transitions[0]", "needs a condition or an exit time"},
        {R"({"parameters": [ {"name": "x", "type": "int"} ], "layers": [ {"states": [ {"name": "a"} ]} ]})",
         "parameters[0].type", "\"int\" is not one of"},
        {R"({"parameters": [ {"name": "speed", "type": "float"} ],
             "layers": [ {"states": [ {"name": "a", "transitions": [ {"to": "a",
               "conditions": [ {"parameter": "speed", "mode": "greater"} ]} ]} ]} ]})",
         "layers[0].states[0].transitions[0].conditions[0].threshold", "is missing"},
        {R"({"parameters": [ {"name": "on", "type": "bool"} ],
             "layers": [ {"states": [ {"name": "a", "transitions": [ {"to": "a",
               "conditions": [ {"parameter": "on", "mode": "greater", "threshold": 1} ]} ]} ]} ]})",
         "layers[0].states[0].transitions[0].conditions[0].mode", "does not apply to the bool parameter"},
        {R"({"layers": [ {"anyState": [ {"to": "a", "conditions": [ {"parameter": "Run"} ]} ],
                          "states": [ {"name": "a"} ]} ]})",
         "layers[0].anyState[0].conditions[0].parameter", "no parameter \"Run\""},
        {R"({"layers": [ {"default": "idle", "states": [ {"name": "a"} ]} ]})", "layers[0].default",
         "no state \"idle\""},
        {R"({"layers": [ {"states": [ {"name": "a", "speed": "fast"} ]} ]})", "layers[0].states[0].speed",
         "must be a number"},
        {R"({"layers": [ {"states": [ {"name": "a", "events": [ {"time": 0.5, "operation": "ping"} ]} ]} ]})",
         "layers[0].states[0].events[0].operation", "\"Type.operation\""},
        {R"({"clips": [ {"name": "c", "position": [ {"time": 2, "value": [0,0,0]}, {"time": 1, "value": [1,1,1]} ]} ],
             "layers": [ {"states": [ {"name": "a", "clip": "c"} ]} ]})",
         "clips[0].position[1].time", "time order"},
        {R"({"clips": [ {"name": "c", "position": [ {"time": 0, "value": [0,0]} ]} ],
             "layers": [ {"states": [ {"name": "a"} ]} ]})",
         "clips[0].position[0].value", "three numbers"},
        {R"({"layers": [ {"states": [ {"name": "a", "clip": "missing"} ]} ]})", "layers[0].states[0].clip",
         "no clip \"missing\""},
        {R"({"layers": [ {"states": [ {"name": "a"} ]} ], })", "(syntax)", "not valid JSON"},
        {R"([1, 2])", "(top level)", "must be an object"},
    };
    for (const Case& k : cases) {
        // Prints the JSON with any failure below, since all cases share the same lines.
        SCOPED_TRACE(k.json);
        try {
            // The file name is only a label here, as the text is passed in directly; it has to
            // come back unchanged in the error.
            AnimatorController::fromText(k.json, "content/anim/bad.json");
            // Reached only if the bad text was accepted. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const AnimationAssetError& e) {
            EXPECT_EQ(e.file(), "content/anim/bad.json");
            EXPECT_EQ(e.field(), k.field);
            EXPECT_NE(e.problem().find(k.problem), std::string::npos) << e.problem();
            // Code that catches only std::exception sees just what(), so the path must be in that
            // text as well.
            EXPECT_NE(std::string(e.what()).find(k.field), std::string::npos);
        }
    }
}

TEST(ControllerAssetTest, LoadFileNamesTheFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "snapmire_anim_test";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string();
    const std::string bad = (dir / "bad.json").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before loadFile opens it.
    std::ofstream(good) << kStoreCamera;
    // Valid JSON with an empty state name, so the error comes from checking the content and not
    // from parsing.
    std::ofstream(bad) << R"({"layers": [ {"states": [ {"name": ""} ]} ]})";

    EXPECT_EQ(AnimatorController::loadFile(good)->name, "StoreCamera");
    try {
        AnimatorController::loadFile(bad);
        ADD_FAILURE() << "accepted";
    } catch (const AnimationAssetError& e) {
        // The error carries the path exactly as it was passed to loadFile.
        EXPECT_EQ(e.file(), bad);
        EXPECT_EQ(e.field(), "layers[0].states[0].name");
    }
    try {
        // A file that cannot be opened is reported with the same exception type as bad content, so
        // callers need one handler.
        AnimatorController::loadFile((dir / "absent.json").string());
        ADD_FAILURE() << "accepted";
    } catch (const AnimationAssetError& e) {
        EXPECT_EQ(e.problem(), "cannot be opened");
    }
    std::filesystem::remove_all(dir);
}

TEST(ControllerAssetTest, ControllerBuiltInCodeIsCheckedLikeData) {
    AnimatorController c;
    c.addTrigger("Run");
    c.addState("swim");
    // Adding a transition does not check its target; that waits for finalize, which lets states be
    // added in any order. The trigger "Run" exists, so the missing state "run" is the only error.
    c.addTransition("swim", "run", {AnimatorCondition::trigger("Run")});  // "run" never added
    try {
        c.finalize("fish (built in code)");
        ADD_FAILURE() << "accepted";
    } catch (const AnimationAssetError& e) {
        // The path has the same form as for JSON, although no layer was named in the code:
        // addState put "swim" into layer 0.
        EXPECT_EQ(e.field(), "layers[0].states[0].transitions[0].to");
    }
    // A failed finalize must not leave the controller marked as ready.
    EXPECT_FALSE(c.finalized());
}

}  // namespace
}  // namespace engine
