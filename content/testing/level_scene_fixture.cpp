/*
 * Sets up an engine with the level scenes registered and drives it frame by frame. SetUp resets
 * shared state and registers operations and scenes; startLevel then writes the choice of level to
 * the preferences and starts the scene, after which the other helpers advance time, find objects
 * and read records.
 */
#include "content/testing/level_scene_fixture.h"

#include "content/scenes/level_scenes.h"
#include "engine/audio/audio_listener.h"
#include "engine/prefs/prefs.h"
#include "game/levels/land/land_operations.h"
#include "game/levels/water/water_operations.h"
#include "game/outcome/outcome_operations.h"
#include "game/pause_camera/pause_operations.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace content::testing {

using namespace engine;
namespace scenes = game::state::scenes;

void LevelSceneTest::SetUp() {
    // Comes first, so that state left by an earlier test is gone before anything is registered.
    resetProcessState();
    Prefs::use(nullptr);
    AudioListener::reset();
    game::registerWaterOperations();
    game::registerLandOperations();
    game::registerOutcomeOperations();
    game::registerPauseOperations();
    engine.scenes().add(scenes::kLandLevel, buildLandLevelScene);
    engine.scenes().add(scenes::kWaterLevel, buildWaterLevelScene);
    engine.scenes().add(scenes::kReward, [] { createObject("Reward"); });
}

void LevelSceneTest::TearDown() {
    Prefs::use(nullptr);
}

void LevelSceneTest::startLevel(int env, int level, int myPlayer) {
    // The preferences must be written before startWith, so the scene finds them when it starts.
    Prefs::setInt(game::state::keys::kEnv, env);
    Prefs::setInt(game::state::keys::kMyPlayer, myPlayer);
    // An "env" outside 1 to 4 plays in the land scene, as the menus would load it.
    const game::state::Environment* e = game::state::environmentFor(env);
    if (e) Prefs::setInt(e->currentLevelKey, level);
    engine.startWith(e ? e->levelScene : scenes::kLandLevel);
    frame();
    // A failure leaves only this helper; the test body carries on.
    ASSERT_NE(game::manage::manageobject.get(), nullptr) << "the level scene was not built (see the log)";
}

void LevelSceneTest::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
        frame();
}

// False for a missing object as well as an inactive one.
bool LevelSceneTest::active(const char* path) {
    Object* o = at(path);
    return o && o->activeInHierarchy();
}

Object* LevelSceneTest::child(const char* name, Object* parent, bool active) {
    Object* o = createObject(name, parent);
    o->setActive(active);
    return o;
}

const game::state::LevelRecord& LevelSceneTest::record(int env, int level) {
    const game::state::LevelRecord* r = director().levelBook->find(env, level);
    EXPECT_NE(r, nullptr) << "no record of env " << env << " level " << level;
    // Static because a reference to it is returned: after a failed lookup the test goes on with an
    // empty record.
    static const game::state::LevelRecord kNone;
    return r ? *r : kNone;
}

}  // namespace content::testing
