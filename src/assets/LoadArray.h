// Arrays that a loader sizes and then fills completely. Growing one leaves elements of plain
// data types unwritten instead of zeroing memory that is overwritten at once: for a large model
// the zero fill alone costs as much as a fifth of its load.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
class SkipZeroFillAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = SkipZeroFillAllocator<U>;
    };

    SkipZeroFillAllocator() = default;
    template <typename U>
    SkipZeroFillAllocator(const SkipZeroFillAllocator<U>&) noexcept {}

    // Growing: a plain data element is left as the memory holds it (its storage already is an
    // object of that type); anything else is value-initialised as usual.
    template <typename U>
    void construct(U* place) {
        if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>))
            ::new (static_cast<void*>(place)) U();
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

template <typename T, typename U>
bool operator==(const SkipZeroFillAllocator<T>&, const SkipZeroFillAllocator<U>&) noexcept {
    return true;
}
template <typename T, typename U>
bool operator!=(const SkipZeroFillAllocator<T>&, const SkipZeroFillAllocator<U>&) noexcept {
    return false;
}

// resize() on it leaves new plain-data elements unwritten: every one must be written before it
// is read.
template <typename T>
using LoadArray = std::vector<T, SkipZeroFillAllocator<T>>;
