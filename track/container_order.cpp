/*
 * Collects the nodes below a container, keeps those named with an integer and returns them by that
 * number.
 */
#include "track/container_order.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/parse.h"
#include "platform/core/node.h"
#include "platform/core/object.h"

namespace vtr {

std::vector<Node*> ContainerOrder(const Node& container) {
    std::vector<Node*> result;
    // Leaving here also means that an inactive container logs no warnings about its children's
    // names.
    if (!container.GetObject().ActiveInHierarchy()) return result;
    std::vector<Node*> below;
    container.Descendants(below, false);
    std::vector<std::pair<int, Node*>> numbered;
    numbered.reserve(below.size());
    for (Node* node : below) {
        const std::string& name = node->GetObject().Name();
        const std::optional<int> number = ParseInt(name);
        if (!number) {
            Log::Warning("VANTOR WARNING\r\nNode \"" + name + "\" below container \"" +
                         container.GetObject().Name() + "\" has no integer name and is skipped");
            continue;
        }
        // Keeping the number beside its node means each name is parsed once, not at every
        // comparison.
        numbered.emplace_back(*number, node);
    }
    // Numeric order puts "2" before "10", which text order would not. Stability keeps "2" ahead of
    // "02" when the scene lists them so.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    result.reserve(numbered.size());
    for (const auto& entry : numbered) result.push_back(entry.second);
    return result;
}

std::vector<Node*> ContainerOrder(const Object* container) {
    if (container == nullptr) return {};
    return ContainerOrder(container->GetNode());
}

}  // namespace vtr
