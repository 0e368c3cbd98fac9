/*
 * Defines the shared fill flag, false at first and registered for the process reset.
 */
#include "game/contracts/result_fill.h"

#include "engine/core/process_reset.h"

namespace game::contracts {

bool ResultFill::ff = false;
SNAPMIRE_RESET_WITH_PROCESS(ResultFill::ff);

}  // namespace game::contracts
