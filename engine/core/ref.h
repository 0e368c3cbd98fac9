// Ref<T>: a weak, generational reference to an object or a component.
//
// It reads as null once the target is destroyed (at the end of the frame in which the destroy took
// effect). Keep Refs in fields; never keep raw pointers across frames.
#pragma once

#include <type_traits>

#include "engine/core/handle.h"

namespace engine {

class Object;
class Component;

SlotTable<Object>& objectSlots();
SlotTable<Component>& componentSlots();
HandleId handleOf(const Object* o);
HandleId handleOf(const Component* c);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? handleOf(target) : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    T* get() const {
        if constexpr (std::is_same_v<T, Object>) {
            return objectSlots().get(id_);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref<T> needs an Object or a Component type");
            return static_cast<T*>(componentSlots().get(id_));
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void reset() { id_ = {}; }

  private:
    HandleId id_{};
};

using ObjectRef = Ref<Object>;

}  // namespace engine
