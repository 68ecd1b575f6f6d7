#pragma once
// The registry of component types: each registers under its class name with a factory, an
// execution order and the set of lifecycle steps it overrides, so the engine calls only those.
//
//   // race_manager.cpp, at namespace scope:
//   VTR_COMPONENT(Race_Manager);
//   VTR_COMPONENT_ORDERED(TouchManager, -100);   // runs before order-0 types in every step kind
//   VTR_COMPONENT(vtr::kit::WheelModel);         // registered as "WheelModel"
//   VTR_COMPONENT_NAMED(kit::TouchManager, "VtrTouchManager", -100);  // under another name
//
// Libraries holding components are linked whole (see cmake/VantorOptions.cmake) so that every
// registration runs.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vtr {

class Component;
class Collider;
struct Collision;
class Gizmos;

// One bit per lifecycle step that a type may override.
enum CallbackBit : uint32_t {
    kCallsPhysicsStep = 1u << 0,
    kCallsFrame = 1u << 1,
    kCallsLateFrame = 1u << 2,
    kCallsPostRender = 1u << 3,
    kCallsGui = 1u << 4,
    kCallsTriggerEnter = 1u << 5,
    kCallsTriggerExit = 1u << 6,
    kCallsCollisionEnter = 1u << 7,
    kCallsGizmos = 1u << 8,
    kCallsApplicationPause = 1u << 9,
    kCallsSceneLoaded = 1u << 10,
};

struct TypeInfo {
    std::string_view name;   // the class name used in scene files
    int executionOrder = 0;  // lower runs first in every step kind; ties keep scene order
    uint32_t callbacks = 0;  // CallbackBit set
    std::unique_ptr<Component> (*create)() = nullptr;
    std::type_index type = typeid(void);
};

namespace TypeRegistry {
void Add(const TypeInfo& info);
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
const std::vector<const TypeInfo*>& All();  // sorted by name
}  // namespace TypeRegistry

// The registered type of T; aborts with a message naming T when T was never registered.
template <class T>
const TypeInfo& TypeInfoOf();

namespace detail {
[[noreturn]] void UnregisteredType(const char* mangledName);

// "Race_Manager" of "vtr::Race_Manager": scene files name classes without their namespace.
constexpr std::string_view UnqualifiedName(std::string_view name) {
    const size_t colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// A step counts as overridden when &T::OnX no longer names Component's own function.
template <class T>
constexpr uint32_t OverriddenCallbacks() {
    uint32_t bits = 0;
    auto mark = [&bits](bool overridden, uint32_t bit) {
        if (overridden) bits |= bit;
    };
    mark(!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>, kCallsPhysicsStep);
    mark(!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>, kCallsFrame);
    mark(!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>, kCallsLateFrame);
    mark(!std::is_same_v<decltype(&T::OnPostRender), void (Component::*)()>, kCallsPostRender);
    mark(!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>, kCallsGui);
    mark(!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>, kCallsTriggerEnter);
    mark(!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>, kCallsTriggerExit);
    mark(!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>,
         kCallsCollisionEnter);
    mark(!std::is_same_v<decltype(&T::OnGizmos), void (Component::*)(Gizmos&)>, kCallsGizmos);
    mark(!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>,
         kCallsApplicationPause);
    mark(!std::is_same_v<decltype(&T::OnSceneLoaded), void (Component::*)(int)>, kCallsSceneLoaded);
    return bits;
}

template <class T>
struct ComponentRegistration {
    ComponentRegistration(std::string_view name, int executionOrder) {
        TypeInfo info;
        info.name = name;
        info.executionOrder = executionOrder;
        info.callbacks = OverriddenCallbacks<T>();
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info.type = typeid(T);
        TypeRegistry::Add(info);
    }
};
}  // namespace detail

template <class T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(T)));
    if (info == nullptr) detail::UnregisteredType(typeid(T).name());
    return *info;
}

#define VTR_DETAIL_CONCAT2(a, b) a##b
#define VTR_DETAIL_CONCAT(a, b) VTR_DETAIL_CONCAT2(a, b)
#define VTR_COMPONENT_NAMED(Type, Name, Order)                                                              \
    static const ::vtr::detail::ComponentRegistration<Type> VTR_DETAIL_CONCAT(vtrRegistration_, __LINE__) { \
        Name, Order                                                                                         \
    }
#define VTR_COMPONENT_ORDERED(Type, Order) \
    VTR_COMPONENT_NAMED(Type, ::vtr::detail::UnqualifiedName(#Type), Order)
#define VTR_COMPONENT(Type) VTR_COMPONENT_ORDERED(Type, 0)

}  // namespace vtr
