#pragma once
// Operations of components that retained UI controls name in the scene, "Type.Operation"
// ("ChooseCar.PlayClick"). The game registers each operation once:
//
//   UIActions::Register("ChooseCar.PlayClick", &ChooseCar::PlayClick);
//
// and a button whose onClick is "ChooseCar.PlayClick" runs PlayClick on the first ChooseCar of the
// scene (active objects, scene order) when clicked.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace vtr {

namespace UIActions {

using Operation = std::function<void(Component& target)>;
using TargetFinder = std::function<Component*()>;

// Registers ACTION; its target is the first component in the scene whose registered type name is
// the part of ACTION before the last '.'. A second registration of a name replaces the first.
void Register(std::string_view action, Operation operation);
// Registers ACTION with its own way of finding the target.
void Register(std::string_view action, TargetFinder findTarget, Operation operation);
template <class T>
void Register(std::string_view action, void (T::*method)()) {
    Register(
        action, [] { return static_cast<Component*>(FindObjectOfType<T>()); },
        [method](Component& target) { (static_cast<T&>(target).*method)(); });
}

bool IsRegistered(std::string_view action);
// Runs ACTION on its target. An unregistered action or a scene without a target gives one warning
// per action name and returns false.
bool Run(std::string_view action);
// Forgets every registration (tests).
void Clear();

}  // namespace UIActions
}  // namespace vtr
