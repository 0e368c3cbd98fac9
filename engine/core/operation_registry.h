// OperationRegistry: the bindable operations of every component type, by name.
//
// Buttons, animation events, delayed calls, play scripts and content data name an operation as
// "Type.operation" ("PlayScreen.play"); the registry turns that into a call on a component.
// Each component type registers its operations once at start-up:
//
//   OperationRegistry::add<&SplashScreen::LateLoadStart>("SplashScreen", "LateLoadStart");
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/timer_queue.h"

namespace engine {

class Component;

struct Operation {
    std::string type;      // "PlayScreen"
    std::string name;      // "play"
    std::string fullName;  // "PlayScreen.play"
    std::type_index typeId{typeid(void)};
    OperationFn fn = nullptr;
    bool (*matches)(const Component&) = nullptr;  // is the component of this type (or derived)?
};

class OperationRegistry {
  public:
    template <auto Method>
    static void add(std::string_view type, std::string_view name) {
        using T = typename MemberOf<decltype(Method)>::type;
        addEntry(type, name, std::type_index(typeid(T)), &thunk<T, Method>, &matchesType<T>);
    }

    static const Operation* find(std::string_view fullName);
    // The operation `name` for the dynamic type of `c`, searching base types too.
    static const Operation* find(const Component& c, std::string_view name);
    static const std::vector<Operation>& all();
    static void call(const Operation& op, Component& c) { op.fn(c); }
    static void clear();

  private:
    template <class M>
    struct MemberOf;
    template <class T>
    struct MemberOf<void (T::*)()> {
        using type = T;
    };
    template <class T, auto Method>
    static void thunk(Component& c) {
        (static_cast<T&>(c).*Method)();
    }
    template <class T>
    static bool matchesType(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static const Operation* findUncached(const Component& c, std::string_view name);
    static void addEntry(std::string_view type, std::string_view name, std::type_index id, OperationFn fn,
                         bool (*matches)(const Component&));
};

}  // namespace engine
