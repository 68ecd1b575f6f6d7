/*
 * Keeps one table from action names to a target finder and an operation, so that a control can run
 * code it knows only by name. Register fills the table; Run looks the name up, calls the finder at
 * that moment and hands the component it returns to the operation. The target is thus searched
 * anew on each run and not stored, and a failed lookup ends in a warning instead of a call.
 */
#include "platform/gui/ui_actions.h"

#include <map>
#include <set>
#include <string>

#include "platform/base/log.h"
#include "platform/core/object.h"

namespace vtr::UIActions {

namespace {

struct Entry {
    TargetFinder find;
    Operation operation;
};

std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

void WarnOnce(std::string_view action, const std::string& text) {
    // Both warnings in Run share this set and Clear does not empty it, so a name already reported
    // as unregistered stays silent if it later finds no target.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(action)).second) Log::Warning(text);
}

Component* FindByTypeName(std::string_view typeName) {
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        for (const auto& component : object->Components()) {
            if (!component->IsDestroyed() && component->Type().name == typeName) return component.get();
        }
    }
    return nullptr;
}

}  // namespace

void Register(std::string_view action, Operation operation) {
    // The last dot splits the name: "Menu.Shop.Open" looks for a component of type "Menu.Shop".
    const size_t dot = action.rfind('.');
    const std::string typeName(action.substr(0, dot == std::string_view::npos ? 0 : dot));
    Register(
        action, [typeName] { return FindByTypeName(typeName); }, std::move(operation));
}

void Register(std::string_view action, TargetFinder findTarget, Operation operation) {
    Entries().insert_or_assign(std::string(action), Entry{std::move(findTarget), std::move(operation)});
}

bool IsRegistered(std::string_view action) {
    return Entries().find(action) != Entries().end();
}

bool Run(std::string_view action) {
    auto it = Entries().find(action);
    if (it == Entries().end()) {
        WarnOnce(action,
                 "UI action \"" + std::string(action) + "\" is not registered; the control does nothing");
        return false;
    }
    Component* target = it->second.find();
    if (target == nullptr) {
        WarnOnce(action,
                 "UI action \"" + std::string(action) + "\" found no component to run on in the scene");
        return false;
    }
    it->second.operation(*target);
    return true;
}

void Clear() {
    Entries().clear();
}

}  // namespace vtr::UIActions
