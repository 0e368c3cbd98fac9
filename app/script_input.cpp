#include "app/script_input.h"

namespace app {

namespace {
bool unavailable(std::string& why) {
    why = "the input service is not part of this build yet";
    return false;
}
}  // namespace

bool ScriptInput::press(const std::string&, std::string& why) { return unavailable(why); }
bool ScriptInput::hold(const std::string&, std::string& why) { return unavailable(why); }
bool ScriptInput::release(const std::string&, std::string& why) { return unavailable(why); }
bool ScriptInput::axis(const std::string&, float, std::string& why) { return unavailable(why); }
bool ScriptInput::key(const std::string&, bool, std::string& why) { return unavailable(why); }
bool ScriptInput::touch(const std::string&, float, float, std::string& why) { return unavailable(why); }

}  // namespace app
