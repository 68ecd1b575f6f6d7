#pragma once
// Scratch vectors for a pass that may run nested inside itself (a creation step that activates
// another object runs the activation pass again). Each nesting depth borrows its own vector, and
// the vectors keep their capacity, so a pass that runs again and again allocates nothing once warm.

#include <cstddef>
#include <memory>
#include <vector>

namespace vtr {

template <class T>
class ScratchStack {
public:
    // A vector borrowed for one pass, empty when lent and emptied on return.
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), list_(stack.Borrow()) {}
        ~Lease() {
            list_.clear();
            --stack_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        ScratchStack& stack_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& Borrow() {
        // The vectors live behind pointers: a deeper pass adding one must not move a lent vector.
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        return *lists_[depth_++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> lists_;
    size_t depth_ = 0;
};

}  // namespace vtr
