/*
 * Fills the operation registry with the front end's buttons, tying a component name and an
 * operation name to a member function. Most components have a fixed set of rows written out here.
 * The level buttons are generated instead, from the level counts and name patterns of the
 * environments, so those must be in place before this runs. The names are plain strings kept apart
 * from the C++ identifiers, so renaming a method does not rename its operation.
 */
#include "game/frontend/frontend_operations.h"

#include "engine/core/operation_registry.h"
#include "game/frontend/btnimagescrp.h"
#include "game/frontend/bus_selection.h"
#include "game/frontend/imgcolorch.h"
#include "game/frontend/levels.h"
#include "game/frontend/loading.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/menu_back_key.h"
#include "game/frontend/play_screen.h"
#include "game/frontend/splash_screen.h"
#include "game/frontend/vibration_switch.h"
#include "game/state/environments.h"

namespace game {

void registerFrontendOperations() {
    using engine::OperationRegistry;
    using engine::OperationRow;
    OperationRegistry::add<Loading>("Loading", {{"_Loading", &Loading::_Loading}});
    OperationRegistry::add<loadingscene>("loadingscene", {{"success", &loadingscene::success}});
    // The operation name differs from the method here: "LateLoad" runs startLateLoad.
    OperationRegistry::add<SplashScreen>("SplashScreen", {{"LateLoad", &SplashScreen::startLateLoad}});
    // The longer lists are typed arrays, from which add can deduce the component; the short braced
    // lists carry no type, so those calls name it explicitly.
    constexpr OperationRow<PlayScreen> kPlayScreen[] = {
        {"play", &PlayScreen::play},
        {"TruckbackBtn", &PlayScreen::TruckbackBtn},
        {"levelbackBtn", &PlayScreen::levelbackBtn},
        {"func1", &PlayScreen::func1},
        {"soud", &PlayScreen::soud},
        {"SpeakerMinus", &PlayScreen::SpeakerMinus},
        {"SpeakerPlus", &PlayScreen::SpeakerPlus},
        {"MusicMinus", &PlayScreen::MusicMinus},
        {"MusicPlus", &PlayScreen::MusicPlus},
        {"seting", &PlayScreen::seting},
        {"setingback", &PlayScreen::setingback},
        {"SettingButton", &PlayScreen::SettingButton},
        {"BackFromSetting", &PlayScreen::BackFromSetting},
        {"quite", &PlayScreen::quite},
        {"YesBtn", &PlayScreen::YesBtn},
        {"NoBtn", &PlayScreen::NoBtn},
        {"Rate", &PlayScreen::Rate},
        {"extralink", &PlayScreen::extralink},
        {"MoreGames", &PlayScreen::MoreGames},
        {"privacy", &PlayScreen::privacy},
        {"ShareButton", &PlayScreen::ShareButton},
    };
    OperationRegistry::add("PlayScreen", kPlayScreen);
    constexpr OperationRow<Bus_Selection> kBus_Selection[] = {
        {"playbtn", &Bus_Selection::playbtn},
        {"BusSelect", &Bus_Selection::BusSelect},
        {"Envselection", &Bus_Selection::Envselection},
        {"crocback", &Bus_Selection::crocback},
        {"crocselect", &Bus_Selection::crocselect},
        {"Envselectionback", &Bus_Selection::Envselectionback},
        {"env1", &Bus_Selection::env1},
        {"env2", &Bus_Selection::env2},
        {"env3", &Bus_Selection::env3},
        {"env4", &Bus_Selection::env4},
        {"back", &Bus_Selection::back},
    };
    OperationRegistry::add("Bus_Selection", kBus_Selection);
    constexpr OperationRow<Levels> kLevels[] = {
        {"envcall", &Levels::envcall},
        {"Help1", &Levels::Help1},
        {"Help2", &Levels::Help2},
        {"Help3", &Levels::Help3},
        {"mc", &Levels::mc},
        {"BechNext", &Levels::BechNext},
        {"BeachPrevious", &Levels::BeachPrevious},
        {"ForestNext", &Levels::ForestNext},
        {"ForestPrevious", &Levels::ForestPrevious},
        {"waterNext", &Levels::waterNext},
        {"waterPrevious", &Levels::waterPrevious},
        {"Ad1", &Levels::Ad1},
        {"Ad2", &Levels::Ad2},
        {"Ad3", &Levels::Ad3},
    };
    OperationRegistry::add("Levels", kLevels);
    // One button operation per level, named by the environment's pattern ("Level7", "Level77",
    // "MineLevel7", "LevelJungle7"), as many as the installed level counts hold.
    struct LevelButtons {
        int env;
        // Takes the level number as its argument, so one function per environment serves all of
        // its level buttons.
        void (Levels::*pick)(int);
    };
    // The two columns must name the same environment. The first decides the operation names and
    // how many there are, the second which handler runs, so a mismatch would let one environment's
    // buttons start another's levels.
    constexpr LevelButtons kLevelButtons[] = {
        {state::kEnvBeach, &Levels::level<state::kEnvBeach>},
        {state::kEnvForest, &Levels::level<state::kEnvForest>},
        {state::kEnvWater, &Levels::level<state::kEnvWater>},
        {state::kEnvJungle, &Levels::level<state::kEnvJungle>},
    };
    for (const LevelButtons& buttons : kLevelButtons) {
        // The result is dereferenced straight away, so each environment in the table above has to
        // be known to environmentFor.
        const state::Environment& e = *state::environmentFor(buttons.env);
        // Levels count from 1 and the last one is included: a count of 3 registers levels 1, 2 and
        // 3, and a count of 0 registers none. The rows join the fixed ones under the same
        // component name, "Levels".
        for (int level = 1; level <= e.levelCount(); ++level)
            OperationRegistry::addNumbered("Levels", e.levelOperation(level), buttons.pick, level);
    }
    constexpr OperationRow<btnimagescrp> kbtnimagescrp[] = {
        {"ondown", &btnimagescrp::ondown},
        {"onup", &btnimagescrp::onup},
    };
    OperationRegistry::add("btnimagescrp", kbtnimagescrp);
    OperationRegistry::add<imgcolorch>("imgcolorch", {{"color", &imgcolorch::color}});
    OperationRegistry::add<MenuBackKey>("MenuBackKey", {{"goBack", &MenuBackKey::goBack}});
    OperationRegistry::add<VibrationSwitch>("VibrationSwitch", {{"toggle", &VibrationSwitch::toggle}});
}

}  // namespace game
