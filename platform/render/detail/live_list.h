#pragma once
// The live instances of one render component type, in creation order. Components add themselves in
// their constructor and leave in their destructor, so the renderer walks short typed lists instead of
// searching the scene every frame. Users check IsActiveAndEnabled() themselves.

#include <algorithm>
#include <vector>

namespace vtr::detail {

template <class T>
class LiveList {
public:
    static void Add(T* item) {
        Items().push_back(item);
        ++Changes();
    }
    static void Remove(T* item) {
        auto& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
        ++Changes();
    }
    static const std::vector<T*>& All() { return Items(); }
    // Grows on every add and remove; lets caches built from the list notice a change.
    static unsigned long long ChangeCount() { return Changes(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static unsigned long long& Changes() {
        static unsigned long long changes = 0;
        return changes;
    }
};

}  // namespace vtr::detail
