#pragma once
// Weak references to scene objects, nodes, components and interfaces implemented by components.
// They are the field type for every reference a scene sets ("Waypoints", "GameUIComponent", ...)
// and read as empty once the target is destroyed.

#include <type_traits>

#include "platform/core/handle.h"

namespace vtr {

class Object;
class Node;
class Component;

namespace detail {
// The handle that keeps T alive: the object's own for objects and nodes, the component's for
// components and for interfaces implemented by a component (found with dynamic_cast).
Handle HandleOfObject(const Object* object);
Handle HandleOfNode(const Node* node);
Handle HandleOfComponent(const Component* component);
template <class T>
Handle HandleOf(const T* target) {
    if (target == nullptr) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
        return HandleOfObject(target);
    } else if constexpr (std::is_base_of_v<Node, T>) {
        return HandleOfNode(target);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return HandleOfComponent(target);
    } else {
        return HandleOfComponent(dynamic_cast<const Component*>(target));
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target)
        : handle_(detail::HandleOf(target)), target_(handle_.Alive() ? target : nullptr) {}  // NOLINT

    T* Get() const { return handle_.Alive() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    Handle handle_;
    T* target_ = nullptr;
};

using ObjectRef = Ref<Object>;
using NodeRef = Ref<Node>;

}  // namespace vtr
