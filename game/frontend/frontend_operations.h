// Registers the bindable operations of the front-end components.
#pragma once

namespace game {
void registerFrontendOperations();
}
