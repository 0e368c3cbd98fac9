/*
 * Ties operation names to methods of the front-end components, so that buttons and delayed calls
 * can refer to a method by text. Each `add` call gives one component's name with its rows of name
 * and member pointer. The compiler checks the method side of a row but not the string, so changing
 * a string breaks whatever refers to it without a build error.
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

namespace game {

void registerFrontendOperations() {
    using engine::OperationRegistry;
    using engine::OperationRow;
    // With a braced list the component type has to be spelled out, as it cannot be deduced from
    // the braces; the named tables below carry it in their `OperationRow` type.
    OperationRegistry::add<Loading>("Loading", {{"_Loading", &Loading::_Loading}});
    OperationRegistry::add<loadingscene>("loadingscene", {{"success", &loadingscene::success}});
    // The operation name differs from the method here: "LateLoad" runs `startLateLoad`.
    OperationRegistry::add<SplashScreen>("SplashScreen", {{"LateLoad", &SplashScreen::startLateLoad}});
    // Every row of a table must point to a method of the same component, here `PlayScreen`,
    // because the row type is fixed by it. The strings repeat the method names letter for letter,
    // odd spellings such as "soud" and "quite" included.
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
    // These handlers take no arguments, which is why there is one row per environment button,
    // while the shared `chooseEnvironment` stays private and has no row.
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
    // Each level button has its own instance of the `level` template, with group and level fixed
    // as template arguments, so the operation needs no argument at run time. The names do not
    // follow one scheme: "Level1" to "Level10" are group 1, and group 2 doubles the digit, so
    // "Level11" is level 1 of group 2 and not an eleventh level, "Level22" is its level 2, and
    // "Level110" its level 10. Group 3 uses "MineLevel" and runs to 15, and group 4 uses
    // "LevelJungle". A new row must follow its group's pattern to avoid a clash.
    constexpr OperationRow<Levels> kLevels[] = {
        {"envcall", &Levels::envcall},
        {"Level1", &Levels::level<1, 1>},
        {"Level2", &Levels::level<1, 2>},
        {"Level3", &Levels::level<1, 3>},
        {"Level4", &Levels::level<1, 4>},
        {"Level5", &Levels::level<1, 5>},
        {"Level6", &Levels::level<1, 6>},
        {"Level7", &Levels::level<1, 7>},
        {"Level8", &Levels::level<1, 8>},
        {"Level9", &Levels::level<1, 9>},
        {"Level10", &Levels::level<1, 10>},
        {"Level11", &Levels::level<2, 1>},
        {"Level22", &Levels::level<2, 2>},
        {"Level33", &Levels::level<2, 3>},
        {"Level44", &Levels::level<2, 4>},
        {"Level55", &Levels::level<2, 5>},
        {"Level66", &Levels::level<2, 6>},
        {"Level77", &Levels::level<2, 7>},
        {"Level88", &Levels::level<2, 8>},
        {"Level99", &Levels::level<2, 9>},
        {"Level110", &Levels::level<2, 10>},
        {"MineLevel1", &Levels::level<3, 1>},
        {"MineLevel2", &Levels::level<3, 2>},
        {"MineLevel3", &Levels::level<3, 3>},
        {"MineLevel4", &Levels::level<3, 4>},
        {"MineLevel5", &Levels::level<3, 5>},
        {"MineLevel6", &Levels::level<3, 6>},
        {"MineLevel7", &Levels::level<3, 7>},
        {"MineLevel8", &Levels::level<3, 8>},
        {"MineLevel9", &Levels::level<3, 9>},
        {"MineLevel10", &Levels::level<3, 10>},
        {"MineLevel11", &Levels::level<3, 11>},
        {"MineLevel12", &Levels::level<3, 12>},
        {"MineLevel13", &Levels::level<3, 13>},
        {"MineLevel14", &Levels::level<3, 14>},
        {"MineLevel15", &Levels::level<3, 15>},
        {"LevelJungle1", &Levels::level<4, 1>},
        {"LevelJungle2", &Levels::level<4, 2>},
        {"LevelJungle3", &Levels::level<4, 3>},
        {"LevelJungle4", &Levels::level<4, 4>},
        {"LevelJungle5", &Levels::level<4, 5>},
        {"LevelJungle6", &Levels::level<4, 6>},
        {"LevelJungle7", &Levels::level<4, 7>},
        {"LevelJungle8", &Levels::level<4, 8>},
        {"LevelJungle9", &Levels::level<4, 9>},
        {"LevelJungle10", &Levels::level<4, 10>},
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
    // The table includes "mc", the name `Levels::pickLevel` passes to `invoke` for the delayed
    // scene load, so that row serves code as well as buttons.
    OperationRegistry::add("Levels", kLevels);
    // "ondown" is for the press itself; "onup" is also the name that `ondown` schedules to restore
    // the picture.
    constexpr OperationRow<btnimagescrp> kbtnimagescrp[] = {
        {"ondown", &btnimagescrp::ondown},
        {"onup", &btnimagescrp::onup},
    };
    OperationRegistry::add("btnimagescrp", kbtnimagescrp);
    // "color" is the name `imgcolorch::start` repeats on a timer; the two strings must stay equal.
    OperationRegistry::add<imgcolorch>("imgcolorch", {{"color", &imgcolorch::color}});
    OperationRegistry::add<MenuBackKey>("MenuBackKey", {{"goBack", &MenuBackKey::goBack}});
}

}  // namespace game
