// OperationRegistry: the bindable operations of every component type, by name.
//
// Buttons, animation events, delayed calls, play scripts and content data name an operation as
// "Type.operation" ("PlayScreen.play"); the registry turns that into a call on a component.
// Each component type registers its operations once at start-up, as one table:
//
//   constexpr OperationRow<SplashScreen> kSplashScreen[] = {
//       {"LateLoad", &SplashScreen::startLateLoad},
//   };
//   OperationRegistry::add("SplashScreen", kSplashScreen);
//
// A short table can be written in place: add<NavAgent>("NavAgent", {{"resetPath", &NavAgent::resetPath}}).
//
// Operations made in a loop (one per level) call a member with the number they were made for:
//
//   OperationRegistry::addNumbered("Levels", "MineLevel16", &Levels::waterLevel, 16);
//
// Registering a table again (a second engine in tests) keeps one entry per name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/timer_queue.h"

namespace engine {

class Component;

// One row of a type's table: the operation's name and the member it calls.
template <class T>
struct OperationRow {
    std::string_view name;
    void (T::*method)();
};

// A member that takes the number its operation was made for.
using NumberedFn = void (Component::*)(int);

struct Operation {
    std::string type;      // "PlayScreen"
    std::string name;      // "play"
    std::string fullName;  // "PlayScreen.play"
    std::type_index typeId{typeid(void)};
    OperationFn fn = nullptr;         // null for a numbered operation
    NumberedFn numberedFn = nullptr;  // set instead of fn: called with `number`
    int number = 0;
    bool (*matches)(const Component&) = nullptr;  // is the component of this type (or derived)?
};

class OperationRegistry {
  public:
    // Registers the operations of component type T under "type.name", one for each row.
    template <class T, size_t N>
    static void add(std::string_view type, const OperationRow<T> (&rows)[N]) {
        static_assert(std::is_base_of_v<Component, T>, "operations belong to component types");
        for (const OperationRow<T>& row : rows)
            addEntry(type, row.name, std::type_index(typeid(T)), static_cast<OperationFn>(row.method),
                     nullptr, 0, &matchesType<T>);
    }
    // Registers "type.name" as a call of `method` with `number`. Such an operation serves buttons,
    // animation events and play scripts; delayed calls take only plain operations.
    template <class T>
    static void addNumbered(std::string_view type, std::string_view name, void (T::*method)(int),
                            int number) {
        static_assert(std::is_base_of_v<Component, T>, "operations belong to component types");
        addEntry(type, name, std::type_index(typeid(T)), nullptr, static_cast<NumberedFn>(method), number,
                 &matchesType<T>);
    }

    static const Operation* find(std::string_view fullName);
    // The operation `name` for the dynamic type of `c`, searching base types too.
    static const Operation* find(const Component& c, std::string_view name);
    static const std::vector<Operation>& all();
    static void call(const Operation& op, Component& c) {
        if (op.numberedFn)
            (c.*op.numberedFn)(op.number);
        else
            (c.*op.fn)();
    }
    static void clear();

  private:
    template <class T>
    static bool matchesType(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static const Operation* findUncached(const Component& c, std::string_view name);
    static void addEntry(std::string_view type, std::string_view name, std::type_index id, OperationFn fn,
                         NumberedFn numberedFn, int number, bool (*matches)(const Component&));
};

}  // namespace engine
